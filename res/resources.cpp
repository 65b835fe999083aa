/*
 * Loads the program's pictures from Qt resources compiled into a static library, looked up by
 * numeric id in a separate id-to-file table for each kind: PNG, bitmap, cursor or icon. Each
 * public function keeps its own hash of loaded pixmaps, and all of them share one lookup path that
 * registers the resources before the first load. An id missing from its table, or a file that
 * fails to load, yields a null pixmap. That null pixmap is cached like any other, and a cursor
 * then falls back to the arrow.
 */
#include "res/resources.h"

#include <QHash>
#include <QString>

#include <span>

// A static library's resources are only linked in and registered when named here; the
// macro must be used outside any namespace.
static void InitResources()
{
    // A function-local static's initialiser runs once, so Q_INIT_RESOURCE registers the data on
    // the first cache miss only, whichever kind misses first.
    static const bool registered = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    (void)registered;
}

namespace {

// Pairs an id with a file name under ":/pictures/"; tables are searched linearly and the first
// matching entry wins.
struct ResourceFile
{
    int id;
    const char *file;
};

// PNG 212..223 and 224..230 show the same discs as 200..211 and 200..206.
constexpr ResourceFile PNG_FILES[] = {
    {200, "handle_disc_green_26.png"},   {201, "handle_disc_red.png"},
    {202, "handle_disc_yellow.png"},     {203, "handle_disc_cyan.png"},
    {204, "handle_disc_blue.png"},       {205, "handle_disc_magenta.png"},
    {206, "handle_disc_purple.png"},     {207, "handle_disc_pink.png"},
    {208, "handle_disc_dark_green.png"}, {209, "handle_disc_tan.png"},
    {210, "handle_disc_orchid.png"},     {211, "handle_disc_teal.png"},
    {212, "handle_disc_green_26.png"},   {213, "handle_disc_red.png"},
    {214, "handle_disc_yellow.png"},     {215, "handle_disc_cyan.png"},
    {216, "handle_disc_blue.png"},       {217, "handle_disc_magenta.png"},
    {218, "handle_disc_purple.png"},     {219, "handle_disc_pink.png"},
    {220, "handle_disc_dark_green.png"}, {221, "handle_disc_tan.png"},
    {222, "handle_disc_orchid.png"},     {223, "handle_disc_teal.png"},
    {224, "handle_disc_green_26.png"},   {225, "handle_disc_red.png"},
    {226, "handle_disc_yellow.png"},     {227, "handle_disc_cyan.png"},
    {228, "handle_disc_blue.png"},       {229, "handle_disc_magenta.png"},
    {230, "handle_disc_purple.png"},     {231, "handle_speaker_red_dot_ring.png"},
};

// Ids are looked up per table, so 231 names a different file here than in PNG_FILES; 236 to 238
// have no entry and give a null pixmap.
constexpr ResourceFile BITMAP_FILES[] = {
    {231, "slider_thumb_horizontal.png"},      {232, "slider_thumb_horizontal_disabled.png"},
    {233, "slider_thumb_vertical.png"},        {234, "channel_tab.png"},
    {235, "channel_tab_checked.png"},          {239, "band_type_peq.png"},
    {240, "band_type_peq_checked.png"},        {241, "band_type_low_shelf.png"},
    {242, "band_type_low_shelf_checked.png"},  {243, "band_type_high_shelf.png"},
    {244, "band_type_high_shelf_checked.png"}, {245, "chevrons_right_grey.png"},
    {246, "chevrons_right_blue.png"},          {247, "chevrons_left_grey.png"},
    {248, "chevrons_left_blue.png"},           {249, "main_window_size.png"},
    {250, "password_shown_eye.png"},           {251, "password_hidden_eye.png"},
};

constexpr ResourceFile CURSOR_FILES[] = {
    {IDC_HAND_CURSOR, "cursor_hand.png"},
};

constexpr ResourceFile ICON_FILES[] = {
    {IDI_PROGRAM, "program_icon_equaliser.png"},
};

// Where the hand cursor points: the tip of the index finger in cursor_hand.png.
constexpr int HAND_HOT_X = 6;
constexpr int HAND_HOT_Y = 1;

// Returns null where no entry has `id`, which CachedPicture turns into a null pixmap.
const char *FindFile(std::span<const ResourceFile> table, int id)
{
    for (const ResourceFile &entry : table)
        if (entry.id == id)
            return entry.file;
    return nullptr;
}

// A miss is stored even when loading fails, so a bad id is searched and loaded only once per
// cache.
const QPixmap &CachedPicture(QHash<int, QPixmap> &cache, std::span<const ResourceFile> table,
                             int id)
{
    auto it = cache.find(id);
    if (it == cache.end()) {
        InitResources();
        QPixmap pixmap;
        if (const char *file = FindFile(table, id))
            pixmap.load(QStringLiteral(":/pictures/") + QLatin1String(file), "PNG");
        it = cache.insert(id, pixmap);
    }
    return *it;
}

} // namespace

const QPixmap &ResourcePng(int id)
{
    static QHash<int, QPixmap> cache;
    return CachedPicture(cache, PNG_FILES, id);
}

const QPixmap &ResourceBitmap(int id)
{
    static QHash<int, QPixmap> cache;
    return CachedPicture(cache, BITMAP_FILES, id);
}

// A new QIcon is built on every call, but its pixmap comes from the cache.
QIcon ResourceIcon(int id)
{
    static QHash<int, QPixmap> cache;
    return QIcon(CachedPicture(cache, ICON_FILES, id));
}

QCursor ResourceCursor(int id)
{
    static QHash<int, QPixmap> cache;
    const QPixmap &pixmap = CachedPicture(cache, CURSOR_FILES, id);
    // A null pixmap gives the standard arrow rather than an invisible cursor; otherwise the hand's
    // hot spot is used, the only cursor listed.
    if (pixmap.isNull())
        return QCursor(Qt::ArrowCursor);
    return QCursor(pixmap, HAND_HOT_X, HAND_HOT_Y);
}
