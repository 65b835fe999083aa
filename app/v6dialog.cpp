#include "app/v6dialog.h"

#include "app/commandtexts.h"
#include "app/lumoaudio.h"
#include "controls/custombutton.h"
#include "controls/eqplot.h"
#include "controls/slider.h"
#include "controls/xpbutton.h"
#include "link/command.h"
#include "link/connectdlg.h"
#include "link/serialport.h"
#include "model/audiodata.h"
#include "model/filter.h"
#include "model/sharedglobals.h"
#include "pages/pagefactory.h"
#include "pages/pageglobals.h"
#include "platform/combobox.h"
#include "platform/dialogtemplate.h"
#include "platform/framewatch.h"
#include "platform/notify.h"
#include "platform/prompts.h"
#include "platform/textfit.h"
#include "res/resources.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QWindow>

#include <algorithm>
#include <climits>
#include <utility>

CV6Dialog *g_mainDialog = nullptr;

namespace {

/// The pixels a control keeps beside its text on one line.
int TextMargins(const QWidget *control)
{
    int margins = 4;
    if (qobject_cast<const QPushButton *>(control) != nullptr)
        margins += 2 * control->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, control);
    return margins;
}

/// The narrowest gap the template leaves between two controls of a row, in dialog units.
constexpr int CONTROL_GAP_UNITS = 3;

/// The stretch of the row of `home` that no other control of the window holds, around `home`:
/// from the nearest control on its left to the nearest on its right, or the window's edges,
/// less the gap the template keeps beside each.
std::pair<int, int> FreeRow(const QWidget *control, const QRect &home)
{
    const QWidget *window = control->parentWidget();
    const int gap = MapDialogRect(window, {0, 0, CONTROL_GAP_UNITS, 0}).width();
    int left = gap;
    int right = window->width() - gap;
    for (const QObject *object : window->children()) {
        const auto *other = qobject_cast<const QWidget *>(object);
        if (other == nullptr || other == control || other->isWindow())
            continue;
        const QRect r = other->geometry();
        if (r.bottom() < home.top() || r.top() > home.bottom())
            continue;
        if (r.right() < home.left())
            left = std::max(left, r.right() + 1 + gap);
        else if (r.left() > home.right())
            right = std::min(right, r.left() - gap);
    }
    return {left, right};
}

/// `home` widened by up to `grow` pixels into the free row: on the side the text is aligned
/// away from, or on both for centred text.
QRect Widened(const QWidget *control, const QRect &home, int grow)
{
    const auto [left, right] = FreeRow(control, home);
    const int leftRoom = std::max(0, home.left() - left);
    const int rightRoom = std::max(0, right - home.left() - home.width());
    Qt::Alignment align = Qt::AlignHCenter;
    if (const auto *label = qobject_cast<const QLabel *>(control))
        align = label->alignment();
    int toLeft = 0;
    if (align & Qt::AlignRight)
        toLeft = std::min(leftRoom, grow);
    else if (align & Qt::AlignHCenter)
        toLeft = std::min(leftRoom, std::max(grow / 2, grow - rightRoom));
    const int toRight = (align & Qt::AlignRight) ? 0 : std::min(rightRoom, grow - toLeft);
    return home.adjusted(-toLeft, 0, toRight, 0);
}

constexpr unsigned TRACKBAR = WS_TABSTOP | TBS_NOTICKS;

// Template 130. Positions in dialog units of Arial 9 pt; the window itself is sized in
// pixels afterwards.
constexpr DlgItem TEMPLATE_130_ITEMS[] = {
    {518, DlgKind::Static, "音乐:", 4, 9, 36, 8, SS_RIGHT},
    {519, DlgKind::TrackBar, "", 43, 10, 50, 8, TRACKBAR},
    {520, DlgKind::Static, "0", 96, 9, 16, 8, SS_CENTER},
    {521, DlgKind::Static, "麦克风1:", 119, 9, 36, 8, SS_RIGHT},
    {522, DlgKind::TrackBar, "", 158, 10, 50, 8, TRACKBAR},
    {523, DlgKind::Static, "0", 211, 9, 16, 8, SS_CENTER},
    {524, DlgKind::Static, "麦克风2:", 234, 9, 36, 8, SS_RIGHT},
    {525, DlgKind::TrackBar, "", 273, 10, 50, 8, TRACKBAR},
    {526, DlgKind::Static, "0", 327, 9, 15, 8, SS_CENTER},
    {527, DlgKind::Static, "效果:", 349, 9, 36, 8, SS_RIGHT},
    {528, DlgKind::TrackBar, "", 389, 10, 50, 8, TRACKBAR},
    {529, DlgKind::Static, "0", 442, 9, 16, 8, SS_CENTER},
    {530, DlgKind::Static, "直达声:", 442, 41, 37, 8, SS_RIGHT},
    {531, DlgKind::TrackBar, "", 480, 42, 50, 8, TRACKBAR},
    {532, DlgKind::Static, "0", 533, 41, 9, 8, SS_CENTER},
    {533, DlgKind::ComboBox, "", 557, 8, 50, 109, WS_TABSTOP | CBS_DROPDOWNLIST | CBS_SORT},
    {534, DlgKind::PushButton, "保存", 612, 8, 31, 12, WS_TABSTOP},
    {535, DlgKind::PushButton, "加载", 646, 8, 31, 12, WS_TABSTOP},
    {536, DlgKind::Custom, "连接", 683, 5, 34, 18, WS_TABSTOP},
    {538, DlgKind::PushButton, "EQ 重置", 5, 346, 49, 12, WS_TABSTOP},
    {539, DlgKind::PushButton, "EQ BYPASS", 57, 346, 49, 12, WS_TABSTOP},
    {540, DlgKind::Static, "DSP占用率:", 531, 348, 65, 8, SS_RIGHT},
    {541, DlgKind::Static, "0%", 602, 348, 20, 8, 0},
    {542, DlgKind::Static, "内存占用率:", 630, 348, 65, 8, SS_RIGHT},
    {543, DlgKind::Static, "0%", 700, 348, 20, 8, 0},
    {537, DlgKind::Custom, "Static", 2, 188, 722, 156, SS_NOTIFY},
    {544, DlgKind::Custom, "音乐", 3, 23, 54, 14, WS_TABSTOP},
    {545, DlgKind::Custom, "麦克风1", 57, 23, 54, 14, WS_TABSTOP},
    {546, DlgKind::Custom, "麦克风2", 111, 23, 54, 14, WS_TABSTOP},
    {547, DlgKind::Custom, "效果", 165, 23, 54, 14, WS_TABSTOP},
    {548, DlgKind::Custom, "主输出左", 219, 23, 54, 14, WS_TABSTOP},
    {549, DlgKind::Custom, "主输出右", 273, 23, 54, 14, WS_TABSTOP},
    {550, DlgKind::Custom, "超低输出", 327, 23, 54, 14, WS_TABSTOP},
    {551, DlgKind::Custom, "OTG", 381, 23, 54, 14, WS_TABSTOP},
    {552, DlgKind::Static, "MCU:V1.00", 307, 348, 65, 8, 0},
    {558, DlgKind::Static, "MCU:V1.00", 179, 348, 65, 8, 0},
};

constexpr DlgTemplate TEMPLATE_130 = {728, 364, "Tunelet V1.01", "Arial", 9, TEMPLATE_130_ITEMS};

/// The locale of Qt's own texts (message box buttons, the file dialog) in each language.
constexpr LangText QT_LOCALE = {"zh_CN", "en", "th", "vi", "id"};

constexpr int BITMAP_TAB = 234;
constexpr int BITMAP_TAB_CHECKED = 235;
constexpr char LOGO_FILE[] = "logo.ico";

static_assert(ID_FILE_CONNECT == CV6DialogLink::ID_FILE_CONNECT);

/// The channel name on each strip's caption (the hidden direct strip keeps its own).
constexpr ChannelTab STRIP_CHANNEL[] = {TAB_MUSIC, TAB_MIC1, TAB_MIC2, TAB_EFFECT};

// Master strips in level mode: 0..1000 in 0.1 dB, 900 = 0 dB.
constexpr int LEVEL_MAX = 1000;
constexpr int LEVEL_ZERO_DB = 900;

} // namespace

bool StripInLevelMode(int strip)
{
    return VolumeInDbMode(StripMaster(strip));
}

QString MasterValueText(int position, bool levelMode)
{
    if (!levelMode)
        return QString::number(position);
    return QString::number((position - LEVEL_ZERO_DB) * 0.1, 'f', 1);
}

SEqDragRoute RouteEqDrag(int plotId, int band)
{
    // The thresholds are each EQ's band count: the indexes from there on are its
    // crossover sections. The OTG outputs have none.
    struct SRoute
    {
        int plotId;
        ChannelTab tab;
        int bandCount;
        EqDragTarget below;
        EqDragTarget atOrAbove;
    };
    static constexpr SRoute ROUTES[] = {
        {0, TAB_MUSIC, INT_MAX, EqDragTarget::Band, EqDragTarget::None},
        {2, TAB_MIC1, INT_MAX, EqDragTarget::Band, EqDragTarget::None},
        {3, TAB_MIC2, INT_MAX, EqDragTarget::Band, EqDragTarget::None},
        {EQPLOT_ID_ECHO, TAB_EFFECT, 3, EqDragTarget::EchoBand, EqDragTarget::EchoCrossover},
        {EQPLOT_ID_REVERB, TAB_EFFECT, 3, EqDragTarget::ReverbBand, EqDragTarget::ReverbCrossover},
        {EQPLOT_ID_OUTPUT_BASE + 0, TAB_MAIN_OUT1, 10, EqDragTarget::Band, EqDragTarget::Crossover},
        {EQPLOT_ID_OUTPUT_BASE + 1, TAB_MAIN_OUT2, 10, EqDragTarget::Band, EqDragTarget::Crossover},
        {EQPLOT_ID_OUTPUT_BASE + 2, TAB_BASS_OUT, 5, EqDragTarget::Band, EqDragTarget::Crossover},
        {EQPLOT_ID_OUTPUT_BASE + 3, TAB_OTG, 7, EqDragTarget::Band, EqDragTarget::None},
    };
    for (const SRoute &route : ROUTES) {
        if (route.plotId == plotId)
            return {route.tab, band < route.bandCount ? route.below : route.atOrAbove};
    }
    return {};
}

CV6Dialog::CV6Dialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowMinimizeButtonHint)
    , CV6DialogLink(*theApp.m_pAudioData, *theApp.m_pSerialPort, *theApp.m_pCommand)
{
    // The program's main window: the link's timers, posts and progress window address it.
    SetMainWnd(this);
    m_hIcon = ResourceIcon(IDI_PROGRAM);
    CreateControls();
    // Enter and Esc are filtered for every widget of this window before they reach it.
    qApp->installEventFilter(this);
    NotifyFrameChanges(this, [this] { FitToWindowSize(); });
    KeepKeyboardWhenTakenIn(this);
}

CV6Dialog::~CV6Dialog()
{
    // A window destroyed without Exit or the close box takes the link down too.
    EndLinkAtExit();
    // Nothing may reach a window that is gone.
    if (g_mainDialog == this)
        g_mainDialog = nullptr;
    if (AfxGetMainWnd() == this)
        SetMainWnd(nullptr);
    if (g_eqPlot == m_eqPlot)
        g_eqPlot = nullptr;
}

void CV6Dialog::CreateControls()
{
    CreateDialogFromTemplate(this, TEMPLATE_130, [this](const DlgItem &item, QWidget *parent) {
        QWidget *control = nullptr;
        if (item.kind == DlgKind::TrackBar)
            control = new Slider(Qt::Horizontal, parent);
        else if (item.id == IDC_BTN_CONNECT)
            control = new CCustomButton(parent);
        else if (item.id == IDC_EQ_PLOT)
            control = m_eqPlot = new CEQPlot(parent);
        else if (item.id >= IDC_TAB_FIRST && item.id < IDC_TAB_FIRST + CHANNEL_TAB_COUNT)
            control = new CXPButton(parent);
        if (auto *button = qobject_cast<QPushButton *>(control)) {
            button->setText(QString::fromUtf8(item.text));
            button->setAutoDefault(false);
        }
        return control;
    });

    // The menu bar takes the top of the window; the template's client area starts below it.
    m_menuBar = new QMenuBar(this);
    m_menuBar->setNativeMenuBar(false);
    // Thai script stands taller than the others: the bar keeps the height of the tallest
    // language, so that no switch pushes its menus out of sight.
    for (int language = UI_LANGUAGE_COUNT - 1; language >= 0; --language) {
        BuildMenuBar(language);
        m_clientTop = std::max(m_clientTop, m_menuBar->sizeHint().height());
    }
    for (const DlgItem &item : TEMPLATE_130_ITEMS) {
        QWidget *control = GetDlgItem(this, item.id);
        control->move(control->pos() + QPoint(0, m_clientTop));
    }

    for (int s = 0; s < MASTER_STRIP_COUNT; ++s) {
        m_sliderCaptions[s] = qobject_cast<QLabel *>(GetDlgItem(this, StripCaptionId(s)));
        m_sliders[s] = qobject_cast<Slider *>(GetDlgItem(this, StripSliderId(s)));
        m_sliderValues[s] = qobject_cast<QLabel *>(GetDlgItem(this, StripValueId(s)));
        // A trackbar tells its window of user actions only (keys, clicks, drags, the end
        // of a drag), never of a position the program sets.
        const int id = StripSliderId(s);
        connect(m_sliders[s], &QAbstractSlider::actionTriggered, this,
                [this, id] { OnHScroll(id); });
        connect(m_sliders[s], &QAbstractSlider::sliderReleased, this,
                [this, id] { OnHScroll(id); });
    }
    for (int t = 0; t < CHANNEL_TAB_COUNT; ++t)
        m_tabs[t] = qobject_cast<CXPButton *>(GetDlgItem(this, IDC_TAB_FIRST + t));
    m_comboScene = qobject_cast<CComboBox *>(GetDlgItem(this, IDC_SCENE_COMBO));
    m_btnSave = qobject_cast<QPushButton *>(GetDlgItem(this, IDC_SAVE));
    m_btnLoad = qobject_cast<QPushButton *>(GetDlgItem(this, IDC_LOAD));
    m_btnConnect = qobject_cast<CCustomButton *>(GetDlgItem(this, IDC_BTN_CONNECT));
    m_btnEqReset = qobject_cast<QPushButton *>(GetDlgItem(this, IDC_EQ_RESET));
    m_staticDspUsageCaption = qobject_cast<QLabel *>(GetDlgItem(this, IDC_DSP_USAGE_CAPTION));
    m_staticMemUsageCaption = qobject_cast<QLabel *>(GetDlgItem(this, IDC_MEM_USAGE_CAPTION));
    m_staticDspUsage = qobject_cast<QLabel *>(GetDlgItem(this, IDC_DSP_USAGE));
    m_staticMemUsage = qobject_cast<QLabel *>(GetDlgItem(this, IDC_MEMORY_USAGE));
    m_staticMcuVersion = qobject_cast<QLabel *>(GetDlgItem(this, IDC_MCU_VERSION));
    m_staticVersion = qobject_cast<QLabel *>(GetDlgItem(this, IDC_VERSION));
    // Clicks and choices reach OnMessage as WM_COMMAND.
    for (int id : {IDC_SAVE, IDC_LOAD, IDC_EQ_RESET, IDC_EQ_BYPASS})
        NotifyClickFromButton(qobject_cast<QPushButton *>(GetDlgItem(this, id)));
    NotifySelChangeFromCombo(m_comboScene);
}

void CV6Dialog::BuildMenuBar(int language)
{
    // The old menus may be the sender of the command that switches the language.
    for (QMenu *menu : m_menuBar->findChildren<QMenu *>(Qt::FindDirectChildrenOnly))
        menu->deleteLater();
    m_menuBar->clear();
    for (const SMenuPopup &popup : MenuBarTable()) {
        QMenu *menu = m_menuBar->addMenu(LangString(popup.title, language));
        for (const SMenuItem &item : popup.items) {
            if (item.id == 0) {
                menu->addSeparator();
                continue;
            }
            QAction *action = menu->addAction(LangString(item.text, language));
            action->setData(item.id);
            if (item.id == CheckedLanguageCommand(language)) {
                action->setCheckable(true);
                action->setChecked(true);
            }
            const int id = item.id;
            connect(action, &QAction::triggered, this,
                    [this, id] { SendMessage(this, WM_COMMAND, MAKEWPARAM(id, 0), 0); });
        }
    }
}

int CV6Dialog::DoModal()
{
    OnInitDialog();
    return exec();
}

bool CV6Dialog::OnInitDialog()
{
    const QPixmap logo(QString::fromLatin1(LOGO_FILE));
    setWindowIcon(logo.isNull() ? m_hIcon : QIcon(logo));
    m_staticVersion->setText(QString::fromLatin1(PROGRAM_VERSION));
    FitToWindowSize();

    g_eqPlot = m_eqPlot;
    m_eqPlot->AttachData(m_pAudioData);
    m_eqPlot->InitPlot();
    m_eqPlot->SetMode(EQ_OWNER_INPUT);
    m_eqPlot->SetOwnerDlg(this);
    m_eqPlot->SelectInputChannel(0);

    // A missing file is a first start: the defaults, and the file is created by the first
    // write. A file that cannot be read is reported, and the defaults serve this run.
    if (ReadStartupConfig(m_volLimits) == ConfigReadResult::Unreadable) {
        MessageBox(this, {QString::fromUtf8(TEXT_CONFIG_ERROR),
                          QString::fromUtf8(TEXT_CONFIG_ERROR_CAPTION), MB_OK, 0, g_language});
    }
    SetWindowCaption(this, g_titleNames[g_language]);

    SetupMasterSliders();
    for (int id :
         {StripCaptionId(STRIP_DIRECT), StripSliderId(STRIP_DIRECT), StripValueId(STRIP_DIRECT)})
        GetDlgItem(this, id)->hide();
    SetupTabs();
    m_btnConnect->SetFaceColor(CONNECT_COLOR_DOWN);
    CreatePages();
    OnBnClickedMusicTab();
    SetLanguage(g_language);

    ListPortsAtStartup();
    StartDeviceWatchers();
    g_mainDialog = this;
    m_staticMcuVersion->hide();
    return true;
}

void CV6Dialog::FitToWindowSize()
{
    // The window manager draws the frame, and its size is known only once the window is
    // decorated: the client is fitted again whenever the frame it reports changes. Under a
    // thinner frame than the window was drawn for, the client ends below the template instead
    // of leaving an empty band there. The frame is the window's own, fresh: the widget may
    // still hold an earlier one.
    const QMargins margins =
        windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
    const QSize frame(margins.left() + margins.right(), margins.top() + margins.bottom());
    const int content = m_clientTop + MapDialogRect(this, {0, 0, 0, TEMPLATE_130.cy}).height();
    const QSize client(MAIN_WINDOW_WIDTH - frame.width(),
                       std::min(MAIN_WINDOW_HEIGHT - frame.height(), content));
    if (client != size())
        SetFixedWindowSize(this, client);
    m_menuBar->setGeometry(0, 0, client.width(), m_clientTop);
    // A caption's free room reaches to the window's edges, which may just have moved. Fitting a
    // caption remembers it again, and an insert may rehash m_captions: the walk is over a copy.
    const QHash<QWidget *, SCaption> captions = m_captions;
    for (auto caption = captions.cbegin(); caption != captions.cend(); ++caption)
        SetFittedText(caption.key(), caption->text);
}

void CV6Dialog::SetFittedText(QWidget *control, const QString &name)
{
    // A name is measured and shown only as far as any place shows of it.
    const QString text = BoundedName(name);
    // Each language starts again from the control's place in the template.
    const QRect home =
        m_captions.contains(control) ? m_captions[control].home : control->geometry();
    m_captions.insert(control, {home, text});
    // A text wider than its place takes the free room beside it first; only what still does
    // not fit is fitted: a long caption between two values whose places stay stays whole and
    // readable.
    const int margins = TextMargins(control);
    // A text wider than its whole free row takes all of it, however long it is.
    const auto [left, right] = FreeRow(control, home);
    const int advance = Overfills(TextRoom(font(), QSize(right - left, 0), false), text)
                            ? right - left
                            : QFontMetrics(font()).horizontalAdvance(text);
    const int needed = advance + margins;
    const QRect place = Widened(control, home, std::max(0, needed - home.width()));
    control->setGeometry(place);
    SetWindowText(control, text);
    if (auto *label = qobject_cast<QLabel *>(control); label != nullptr && label->wordWrap()) {
        label->setFont(font());
        FitCaptionStatic(label);
    } else {
        const SFittedLine line =
            FitLine(font(), {{}, text, {}}, QSize(place.width() - margins, place.height()));
        control->setFont(line.font);
        SetWindowText(control, line.text);
    }
}

void CV6Dialog::SetupMasterSliders()
{
    for (int s = 0; s < MASTER_STRIP_COUNT; ++s) {
        Slider *slider = m_sliders[s];
        slider->setPageStep(1);
        if (StripInLevelMode(s)) {
            slider->setTickInterval(10);
            slider->setRange(0, LEVEL_MAX);
            slider->setValue(LEVEL_ZERO_DB);
            m_sliderValues[s]->setText(QString::number(-90.0, 'f', 1));
            continue;
        }
        const int master = StripMaster(s);
        const int limitStart = MASTER_VOLUMES[master].limitStart;
        const int start = m_volLimits[limitStart];
        const int end = m_volLimits[limitStart + 1];
        slider->setTickInterval(8);
        slider->setRange(0, end);
        slider->setValue(start);
        if (s == STRIP_DIRECT) {
            m_sliderValues[s]->setText(QString::number(start));
            continue;
        }
        const int volume = m_pAudioData->GetMasterVolume(master);
        m_sliderValues[s]->setText(QString::number(volume));
        slider->setValue(volume);
    }
}

void CV6Dialog::SetupTabs()
{
    for (int t = 0; t < CHANNEL_TAB_COUNT; ++t) {
        m_tabs[t]->SetBitmaps(BITMAP_TAB, BITMAP_TAB, BITMAP_TAB, BITMAP_TAB_CHECKED,
                              BITMAP_TAB_CHECKED, BITMAP_TAB_CHECKED);
        m_tabs[t]->SetChecked(t == TAB_MUSIC);
    }
}

void CV6Dialog::CreatePages()
{
    for (int t = 0; t < CHANNEL_TAB_COUNT; ++t) {
        m_pages[t] = CreateChannelPage(ChannelTab(t), m_pAudioData, this);
        QWidget *window = m_pages[t]->Window();
        window->setGeometry(PAGE_X, m_clientTop + PAGE_Y, PAGE_WIDTH, PAGE_HEIGHT);
        window->setVisible(t == TAB_MUSIC);
    }
    // The pages reach a little into the graph's top margin; the graph stays whole.
    m_eqPlot->raise();
    CreateProgressWindow();
}

void CV6Dialog::SelectTab(int tab)
{
    m_curTab = tab;
    for (int t = 0; t < CHANNEL_TAB_COUNT; ++t)
        m_tabs[t]->SetChecked(t == tab);
    for (int t = 0; t < CHANNEL_TAB_COUNT; ++t)
        m_pages[t]->Window()->setVisible(t == tab);
    m_pages[tab]->LoadChannel(PAGE_CHANNEL[tab]);
}

void CV6Dialog::UpdateSaveButton()
{
    // The scene the selector shows, which m_curScene may not yet follow (Reset Factory and the
    // all-scenes import show scene 1 before it is loaded). No entry yet is no scene.
    m_btnSave->setEnabled(
        SaveEnabledFor(m_comboScene->currentIndex() + 1, g_mode1To6Unlocked != 0));
}

void CV6Dialog::SetLanguage(int language)
{
    if (!IsUiLanguage(language))
        return;
    BuildMenuBar(language);
    InstallQtTranslation(language);
    SetWindowCaption(this, g_titleNames[language]);

    m_comboScene->clear();
    for (int n = 1; n <= SCENE_SLOT_COUNT; ++n) {
        // A name is plain text, never a format: "%d-%s" is built by joining. The closed
        // selector shortens only the name.
        m_comboScene->InsertNamedItem(
            n - 1, {QString::number(n) + QLatin1Char('-'), g_sceneNames[language][n - 1], {}});
    }
    m_comboScene->setCurrentIndex(m_curScene >= 1 ? m_curScene - 1 : 0);
    UpdateSaveButton();

    SetFittedText(m_btnSave, LangString(TEXT_SAVE, language));
    SetFittedText(m_btnLoad, LangString(TEXT_LOAD, language));
    for (int s = 0; s < int(std::size(STRIP_CHANNEL)); ++s)
        SetFittedText(m_sliderCaptions[s], g_channelNames[STRIP_CHANNEL[s]][language]);
    for (int t = 0; t < CHANNEL_TAB_COUNT; ++t)
        m_tabs[t]->setText(g_channelNames[t][language]);
    SetFittedText(m_btnEqReset, LangString(TEXT_EQ_RESET, language));
    SetFittedText(m_staticDspUsageCaption, LangString(TEXT_DSP_USAGE, language));
    SetFittedText(m_staticMemUsageCaption, LangString(TEXT_MEMORY_USAGE, language));
    SetFittedText(m_btnConnect, LangString(TEXT_CONNECT, language));
    g_language = language;

    // The OTG page keeps its texts until its next load.
    if (m_curTab != TAB_OTG)
        SelectTab(m_curTab);

    WriteConfigInt(this, CONFIG_KEY_LANGUAGE, language);
}

void CV6Dialog::InstallQtTranslation(int language)
{
    // Where the system has no catalogue for the language, Qt's texts stay English.
    QCoreApplication::removeTranslator(&m_qtTranslator);
    if (m_qtTranslator.load(QLocale(QString::fromLatin1(QT_LOCALE[language])),
                            QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&m_qtTranslator);
}

void CV6Dialog::OnExit()
{
    done(IDOK);
}

void CV6Dialog::done(int result)
{
    // Exit, the close box and the stop signals all end here: the connection goes down before
    // the window, so no thread of the link outlives it.
    EndLinkAtExit();
    // The close box rejects; the program's callers know it as IDCANCEL.
    QDialog::done(result == QDialog::Rejected ? IDCANCEL : result);
}

void CV6Dialog::EnableMainWindow(bool enable)
{
    setEnabled(enable);
}

void CV6Dialog::ActivateMainWindow()
{
    if (m_pProgressDlg == nullptr || !m_pProgressDlg->isVisible()) {
        activateWindow();
        return;
    }
    // A window manager may give the keyboard to the progress window as it maps it, some time
    // after show(): the main window asks for it back once the progress window is exposed. The
    // progress window stays in sight above the window it reports for.
    CallWhenExposed(m_pProgressDlg, [this] {
        activateWindow();
        m_pProgressDlg->raise();
    });
}

void CV6Dialog::SetConnectButtonColor(COLORREF color)
{
    m_btnConnect->SetFaceColor(color);
}

void CV6Dialog::SetMasterSliderRange(int strip, int maximum)
{
    m_sliders[strip]->setRange(0, maximum);
}

void CV6Dialog::SetMasterSliderPos(int strip, int position)
{
    m_sliders[strip]->setValue(position);
}

void CV6Dialog::SetStatusLabel(int labelId, const QString &text)
{
    SetDlgItemText(this, labelId, text);
}

void CV6Dialog::ShowStatusLabel(int labelId, bool show)
{
    GetDlgItem(this, labelId)->setVisible(show);
}

void CV6Dialog::SelectSceneEntry(int entry)
{
    m_comboScene->setCurrentIndex(entry);
    UpdateSaveButton();
}

void CV6Dialog::ResetLinkCombos()
{
    // Every channel in a group of its own: each page of a pair selects its own channel.
    m_pages[TAB_MIC1]->SelectLinkEntry(0);
    m_pages[TAB_MIC2]->SelectLinkEntry(1);
    m_pages[TAB_MAIN_OUT1]->SelectLinkEntry(0);
    m_pages[TAB_MAIN_OUT2]->SelectLinkEntry(1);
}

void CV6Dialog::ShowMusicSource(int source)
{
    m_pages[TAB_MUSIC]->SetInputSource(source);
}

void CV6Dialog::OnLinkNotice(ELinkNotice notice, std::uint16_t sceneMask)
{
    switch (notice) {
    case ELinkNotice::PasswordNotAnswered:
        ShowCommandMessage(this, ECommandMessage::PasswordNotAnswered);
        break;
    case ELinkNotice::ExportAborted:
        ShowCommandMessage(this, ECommandMessage::ExportAborted);
        break;
    case ELinkNotice::ImportAborted: {
        QStringList scenes;
        for (int scene = 1; scene <= SCENE_SLOT_COUNT; ++scene)
            if (sceneMask & (1u << (scene - 1)))
                scenes << QString::number(scene);
        ShowCommandMessage(this, ECommandMessage::ImportAborted, scenes.join(QStringLiteral(", ")));
        break;
    }
    }
}

void CV6Dialog::ApplyMusicVolume(int apply)
{
    ApplyStripVolume(STRIP_MUSIC, apply);
}

void CV6Dialog::ApplyMic1Volume(int apply)
{
    ApplyStripVolume(STRIP_MIC1, apply);
}

void CV6Dialog::ApplyMic2Volume(int apply)
{
    ApplyStripVolume(STRIP_MIC2, apply);
}

void CV6Dialog::ApplyEffectVolume(int apply)
{
    ApplyStripVolume(STRIP_EFFECT, apply);
}

void CV6Dialog::ApplyDirectVolume(int apply)
{
    ApplyStripVolume(STRIP_DIRECT, apply);
}

void CV6Dialog::ApplyStripVolume(int strip, int apply)
{
    Slider *slider = m_sliders[strip];
    if (slider == nullptr)
        return;
    const int position = slider->sliderPosition();
    const bool levelMode = StripInLevelMode(strip);
    m_sliderValues[strip]->setText(MasterValueText(position, levelMode));
    if (apply)
        SetStripModelVolume(strip, position);
    if (strip == STRIP_EFFECT && !levelMode) {
        g_savedEffectVolume = m_pAudioData->GetEffectVolume();
        if (CChannelPage *effectPage = m_pages[TAB_EFFECT])
            effectPage->UpdateEffectSwitch();
    }
}

void CV6Dialog::SetStripModelVolume(int strip, int position)
{
    // Every master of the fader follows it, the music ones left before right.
    for (int master = 0; master < MASTER_VOLUME_COUNT; ++master) {
        if (MASTER_VOLUMES[master].strip == strip)
            m_pAudioData->SetMasterVolume(master, position);
    }
}

void CV6Dialog::OnHScroll(int controlId)
{
    for (int s = 0; s < MASTER_STRIP_COUNT; ++s) {
        if (StripSliderId(s) == controlId)
            ApplyStripVolume(s, 1);
    }
}

LRESULT CV6Dialog::OnEffectVolumeChanged(WPARAM wParam, LPARAM)
{
    Slider *slider = m_sliders[STRIP_EFFECT];
    slider->setValue(int(wParam));
    m_sliderValues[STRIP_EFFECT]->setText(QString::number(slider->sliderPosition()));
    return 0;
}

LRESULT CV6Dialog::OnEqPointDragged(WPARAM wParam, LPARAM lParam)
{
    const int band = int(wParam);
    const SEqDragRoute route = RouteEqDrag(int(lParam), band);
    CChannelPage *page = m_pages[route.tab];
    if (page == nullptr)
        return 0;
    switch (route.target) {
    case EqDragTarget::None:
        break;
    case EqDragTarget::Band:
        page->UpdateBandFromPlot(band);
        break;
    case EqDragTarget::Crossover:
        page->UpdateCrossoverFromPlot(band);
        break;
    case EqDragTarget::EchoBand:
        page->UpdateEchoBandFromPlot(band);
        break;
    case EqDragTarget::EchoCrossover:
        page->UpdateEchoCrossoverFromPlot(band);
        break;
    case EqDragTarget::ReverbBand:
        page->UpdateReverbBandFromPlot(band);
        break;
    case EqDragTarget::ReverbCrossover:
        page->UpdateReverbCrossoverFromPlot(band);
        break;
    }
    return 0;
}

void CV6Dialog::OnCommand(int id)
{
    switch (id) {
    case ID_FILE_EXIT:
        OnExit();
        break;
    case ID_LANGUAGE_CHINESE:
        OnLanguageChinese();
        break;
    case ID_LANGUAGE_ENGLISH:
        OnLanguageEnglish();
        break;
    case ID_LANGUAGE_THAI:
        OnLanguageThai();
        break;
    case ID_LANGUAGE_VIETNAMESE:
        OnLanguageVietnamese();
        break;
    case ID_LANGUAGE_INDONESIAN:
        OnLanguageIndonesian();
        break;
    case ID_OPERATION_VOLUME_LIMIT:
        OnVolumeLimit();
        break;
    case ID_OPERATION_CHANGE_PASSWORD:
        OnChangePassword();
        break;
    case ID_OPERATION_CHANGE_EFFECT_NAME:
        OnChangeEffectName();
        break;
    case ID_OPERATION_FACTORY_PERMISSION:
        OnFactoryPermission();
        break;
    case IDC_SCENE_COMBO:
        OnCbnSelchangeSceneCombo();
        break;
    case IDC_SAVE:
        OnBnClickedSave();
        break;
    case IDC_LOAD:
        OnBnClickedLoad();
        break;
    case ID_OPERATION_RESET_FACTORY:
        OnResetFactory();
        break;
    case ID_OPERATION_DSP_UPDATE:
        OnDspUpdate();
        break;
    case IDC_EQ_RESET:
        OnBnClickedEqReset();
        break;
    case IDC_EQ_BYPASS:
        OnBnClickedEqBypass();
        break;
    case ID_FILE_SINGLE_IMPORT:
        OnSingleImport();
        break;
    case ID_FILE_SINGLE_EXPORT:
        OnSingleExport();
        break;
    case ID_FILE_IMPORT_ALL:
        OnImportAll();
        break;
    case ID_FILE_EXPORT_ALL:
        OnExportAll();
        break;
    default:
        break;
    }
}

LRESULT CV6Dialog::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (OnLinkMessage(msg, wParam, lParam, result))
        return result;
    switch (msg) {
    case WM_COMMAND: {
        const int id = int(LOWORD(wParam));
        const unsigned code = HIWORD(wParam);
        if (id >= IDC_TAB_FIRST && id < IDC_TAB_FIRST + CHANNEL_TAB_COUNT) {
            if (code == BN_CLICKED)
                SelectTab(id - IDC_TAB_FIRST);
            else if (code == BN_DOUBLECLICKED)
                OnRenameChannel(id - IDC_TAB_FIRST);
            return 0;
        }
        OnCommand(id);
        return 0;
    }
    case WM_EQ_POINT_DRAGGED:
        return OnEqPointDragged(wParam, lParam);
    case WM_SEND_INPUT_CHANNEL:
        SendInputChannel(int(lParam));
        return 0;
    case WM_SEND_OUTPUT_CHANNEL:
        SendOutputChannel(int(lParam));
        return 0;
    case WM_EFFECT_VOLUME_CHANGED:
        return OnEffectVolumeChanged(wParam, lParam);
    case WM_RESET_INPUT_EQ:
        return OnResetInputEq(wParam, lParam);
    case WM_RESET_OUTPUT_EQ:
        return OnResetOutputEq(wParam, lParam);
    case WM_BYPASS_INPUT_EQ:
        return OnBypassInputEq(wParam, lParam);
    case WM_BYPASS_OUTPUT_EQ:
        return OnBypassOutputEq(wParam, lParam);
    case WM_ALL_SCENES_READ:
        return OnAllScenesRead(wParam, lParam);
    default:
        return 0;
    }
}

bool CV6Dialog::eventFilter(QObject *watched, QEvent *event)
{
    // A window manager decorates the window before it shows it: the frame is known from then.
    if (event->type() == QEvent::Expose && watched == static_cast<QObject *>(windowHandle()))
        FitToWindowSize();
    if (event->type() == QEvent::KeyPress) {
        auto *widget = qobject_cast<QWidget *>(watched);
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool enterOrEsc =
            key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
        // The key still goes on to its widget; the window only takes the focus. A page has
        // its own rule for these keys (a typed value applied first), which must find the
        // focus where the user left it, so the page's controls are left to the page.
        if (enterOrEsc && widget != nullptr && widget->window() == this && widget != this
            && !InPage(widget))
            setFocus();
    }
    return QDialog::eventFilter(watched, event);
}

bool CV6Dialog::InPage(const QWidget *widget) const
{
    return std::any_of(m_pages.begin(), m_pages.end(), [widget](CChannelPage *page) {
        return page != nullptr && page->Window()->isAncestorOf(widget);
    });
}

void CV6Dialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FitToWindowSize();
}

void CV6Dialog::keyPressEvent(QKeyEvent *event)
{
    // Enter and Esc never press a default button or close the window.
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
