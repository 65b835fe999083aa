// Start-up of the whole tool with the processor simulator attached: from the program's objects
// to the main window's first paint on the offscreen platform (goal at most 0.5 s), and the
// resident memory once it is up (goal at most 80 MB). Each run starts in a fresh working folder
// with no config.ini, as a first run does.
// The whole tool's CPU over 10 s, in % of one core (goal at most 2 %), port watcher and
// system port listing included: connected and polling, and with no processor at all.
// A language switch from the menu to the window's next paint, and the volume-limit dialog from
// the menu to its first paint, with the names the tool starts with and with long names that
// the window and the dialog shorten.
// Names of any length, Thai interface: the tool's own names, or 300, 4,000 or 32,767 characters
// on every channel, scene and title, from config.ini: the start to the first paint, a page
// switch, a language switch until its last refit, the volume-limit dialog's opening and one
// step of its slider, the scene-name dialog's opening, one tab's paint; and on their own, the
// read of that config.ini at the start and the write of one name into it.
// The same actions the first time, each in a fresh process with nothing fitted before: the
// start, the first opening of the volume-limit and of the scene-name dialog, the first switch to
// the Thai interface; with the tool's own names, 40, 300 or 32,767 mixed characters, and 32,767
// of tabs, of blanks, or of tabs and blanks, between two letters; and of characters that take
// no room or are laid in other ways: zero-width spaces around letters, marks stacked on one
// letter, line and paragraph separators, ideographic spaces, nested bidi controls, one chain of
// emoji joined by zero-width joiners, and emoji alone; and names of 20 emoji after their label.
// An open drop-down list's repaint: two entries of 40 or 32,767 characters beside a short one;
// and sixteen entries, all of one kind: of 32,767 code units mixed; mixed with a tab in the
// middle or near the start, or a Hebrew letter or a right-to-left mark in the middle; of each
// kind of the first-time names of characters that take no room or are laid in other ways; and of
// 20 emoji. The opening of a list of sixteen such entries, to its first paint.

#include "app/config.h"
#include "app/languages.h"
#include "app/lumoaudio.h"
#include "app/v6dialog.h"
#include "bench/runbenchmarks.h"
#include "bench/simulatorprocess.h"
#include "link/portenum.h"
#include "model/channeltab.h"
#include "model/uilanguage.h"
#include "platform/combobox.h"
#include "platform/dialogtemplate.h"
#include "platform/messages.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QSlider>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>

#include <sys/resource.h>

namespace {

// Notes the window's first paint.
class PaintSpy : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

/// VmRSS of this process in MB, from /proc/self/status.
double ResidentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
    }
    return 0;
}

/// The main window up, read from the working folder's config.ini.
std::unique_ptr<CV6Dialog> StartWindow()
{
    theApp.InitObjects();
    auto window = std::make_unique<CV6Dialog>();
    PaintSpy spy;
    window->installEventFilter(&spy);
    window->OnInitDialog();
    window->show();
    while (!spy.painted)
        QCoreApplication::processEvents();
    window->removeEventFilter(&spy);
    return window;
}

void CloseWindow(std::unique_ptr<CV6Dialog> &window)
{
    window->OnExit();
    window.reset();
    QCoreApplication::processEvents();
}

void BM_StartToFirstPaint(benchmark::State &state)
{
    SimulatorProcess simulator;
    if (simulator.path.isEmpty()) {
        state.SkipWithError(simulator.error.c_str());
        return;
    }
    qputenv(LUMO_EXTRA_PORTS, (simulator.path + QStringLiteral(",usb")).toLocal8Bit());
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    double resident = 0;
    for (auto _ : state) {
        QFile::remove(QStringLiteral("config.ini"));
        auto window = StartWindow();
        state.PauseTiming();
        resident = ResidentMegabytes();
        CloseWindow(window);
        state.ResumeTiming();
    }
    state.counters["VmRSS_MB"] = resident;
    QDir::setCurrent(previous);
    qunsetenv(LUMO_EXTRA_PORTS);
}
BENCHMARK(BM_StartToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(10);

constexpr int CPU_WINDOW_MS = 10000;

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void RunEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

/// state.range(0): 1 with the simulator attached and the window connected, 0 with no processor.
void BM_WholeToolCpu(benchmark::State &state)
{
    const bool connected = state.range(0) != 0;
    std::unique_ptr<SimulatorProcess> simulator;
    if (connected) {
        simulator = std::make_unique<SimulatorProcess>();
        if (simulator->path.isEmpty()) {
            state.SkipWithError(simulator->error.c_str());
            return;
        }
        qputenv(LUMO_EXTRA_PORTS, (simulator->path + QStringLiteral(",usb")).toLocal8Bit());
    } else {
        qunsetenv(LUMO_EXTRA_PORTS);
    }
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    for (auto _ : state) {
        theApp.InitObjects();
        auto window = std::make_unique<CV6Dialog>();
        window->OnInitDialog();
        window->show();
        QElapsedTimer waited;
        waited.start();
        while (connected && !(g_connected && window->ProgressWindow() == nullptr)
               && waited.elapsed() < 20000)
            RunEventsFor(10);
        if (connected && !g_connected) {
            state.SkipWithError("the window did not connect");
            break;
        }
        RunEventsFor(2500); // past the progress window's close, into plain polling

        const double cpuBefore = CpuSeconds();
        QElapsedTimer clock;
        clock.start();
        RunEventsFor(CPU_WINDOW_MS);
        const double wall = double(clock.nsecsElapsed()) / 1e9;
        const double cpu = CpuSeconds() - cpuBefore;
        state.SetIterationTime(wall);
        state.counters["cpu_percent"] = 100.0 * cpu / wall;
        if (connected && !g_connected)
            state.SkipWithError("the connection ended while polling");
        window->OnExit();
        window.reset();
        QCoreApplication::processEvents();
    }
    QDir::setCurrent(previous);
    qunsetenv(LUMO_EXTRA_PORTS);
}
BENCHMARK(BM_WholeToolCpu)
    ->ArgName("connected")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1);

/// The names the channels have in the Thai interface: range(0) 0, the ones the tool starts
/// with; 1, two long Chinese microphone names; 2, a long Thai name on every channel.
void NameChannels(int names)
{
    static const char *const MICROPHONES[] = {"杭州西湖区湖滨银泰音乐城无线手持一号",
                                              "苏州园林评弹小剧场领唱头戴式二号"};
    static const char *const EVERY_CHANNEL[CHANNEL_TAB_COUNT] = {
        "ดนตรีประกอบคาราโอเกะห้องใหญ่ของครอบครัว", "ไมโครโฟนเสียงร้องหลักในห้องนั่งเล่น",
        "เสียงร้องที่สองใกล้โทรทัศน์ในห้องโถงใหญ่",     "เอฟเฟกต์เสียงก้องห้องโถงคาราโอเกะใหญ่",
        "ลำโพงหลักด้านซ้ายของห้องร้องเพลงใหญ่",      "ลำโพงหลักด้านขวาของห้องจัดเลี้ยงใหญ่",
        "ซับวูฟเฟอร์ใต้เวทีของห้องโถงใหญ่มาก",        "ช่องต่อโทรศัพท์สำหรับแขกในงานเลี้ยง"};
    if (names == 1) {
        g_channelNames[TAB_MIC1][UI_LANG_THAI] = QString::fromUtf8(MICROPHONES[0]);
        g_channelNames[TAB_MIC2][UI_LANG_THAI] = QString::fromUtf8(MICROPHONES[1]);
    } else if (names == 2) {
        for (int tab = 0; tab < CHANNEL_TAB_COUNT; ++tab)
            g_channelNames[tab][UI_LANG_THAI] = QString::fromUtf8(EVERY_CHANNEL[tab]);
    }
}

/// The window up with no processor in a fresh working folder, as a first run has it.
class WindowUp
{
public:
    WindowUp()
    {
        qunsetenv(LUMO_EXTRA_PORTS);
        m_previous = QDir::currentPath();
        QDir::setCurrent(m_folder.path());
        window = StartWindow();
    }
    ~WindowUp()
    {
        CloseWindow(window);
        QDir::setCurrent(m_previous);
    }

    /// A menu command as the menu sends it, and the events that follow until the window has
    /// painted again.
    void Command(int id)
    {
        PaintSpy spy;
        window->installEventFilter(&spy);
        SendMessage(window.get(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
        while (!spy.painted)
            QCoreApplication::processEvents();
        window->removeEventFilter(&spy);
    }

    std::unique_ptr<CV6Dialog> window;

private:
    QTemporaryDir m_folder;
    QString m_previous;
};

void BM_LanguageSwitch(benchmark::State &state)
{
    WindowUp up;
    NameChannels(int(state.range(0)));
    for (auto _ : state) {
        up.Command(ID_LANGUAGE_THAI);
        state.PauseTiming();
        up.Command(ID_LANGUAGE_CHINESE);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LanguageSwitch)->ArgName("names")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Ends the modal dialog it watches once it has painted, noting when.
class EndOnFirstPaint : public QObject
{
public:
    explicit EndOnFirstPaint(const QElapsedTimer &clock)
        : m_clock(clock)
    {
    }

    qint64 paintedAt = 0; // ns on the clock

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The dialog paints first, its controls after it in the same pass: the queued end
        // comes once they all have.
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (event->type() == QEvent::Paint && dialog != nullptr && dialog->isModal()
            && paintedAt == 0) {
            paintedAt = -1;
            QTimer::singleShot(0, dialog, [this, dialog] {
                paintedAt = m_clock.nsecsElapsed();
                dialog->reject();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const QElapsedTimer &m_clock;
};

void BM_VolumeLimitDialogOpens(benchmark::State &state)
{
    WindowUp up;
    NameChannels(int(state.range(0)));
    up.Command(ID_LANGUAGE_THAI);
    for (auto _ : state) {
        QElapsedTimer clock;
        EndOnFirstPaint end(clock);
        qApp->installEventFilter(&end);
        clock.start();
        SendMessage(up.window.get(), WM_COMMAND, MAKEWPARAM(ID_OPERATION_VOLUME_LIMIT, 0), 0);
        qApp->removeEventFilter(&end);
        state.SetIterationTime(double(end.paintedAt) / 1e9);
    }
}
BENCHMARK(BM_VolumeLimitDialogOpens)
    ->ArgName("names")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

/// range(0): 0, the names the tool starts with; else every channel, scene and title name that
/// many characters long.
constexpr int NAME_LENGTHS[] = {0, 40, 300, 4000, 32767};

/// A name `length` characters long, mixed Chinese, Thai, Vietnamese and English, begun with
/// `label` so that no two are alike.
QString LongName(const QString &label, int length)
{
    static const QString PIECE =
        QString::fromUtf8("杭州西湖区音乐城ไมโครโฟนเสียงร้องหลัก Giọng hát chính lead vocal ");
    QString name = label + u' ';
    while (name.size() < length)
        name += PIECE;
    name.truncate(length);
    return name;
}

/// Makes a name from a label that keeps it apart from the others.
using NameMaker = std::function<QString(const QString &label)>;

/// config.ini of an interface in `language` whose every channel, scene and title name in Thai is
/// made by `name` (none where it is empty), in the working folder.
void WriteNamesConfig(const NameMaker &name, int language = UI_LANG_THAI)
{
    QFile::remove(ConfigFilePath());
    WriteConfigInt(nullptr, CONFIG_KEY_LANGUAGE, language);
    if (!name)
        return;
    WriteConfigText(nullptr, TitleNameKey(UI_LANG_THAI).constData(), name(QStringLiteral("title")));
    for (int tab = 0; tab < CHANNEL_TAB_COUNT; ++tab)
        WriteConfigText(nullptr, ChannelNameKey(tab, UI_LANG_THAI).constData(),
                        name(QStringLiteral("channel %1").arg(tab)));
    for (int scene = 1; scene <= SCENE_SLOT_COUNT; ++scene)
        WriteConfigText(nullptr, SceneNameKey(UI_LANG_THAI, scene).constData(),
                        name(QStringLiteral("scene %1").arg(scene)));
}

/// Names `length` characters long, as LongName makes them; none where 0.
NameMaker LongNames(int length)
{
    if (length == 0)
        return {};
    return [length](const QString &label) { return LongName(label, length); };
}

/// A fresh working folder with such a config.ini, for the whole run of one benchmark.
class LongNamesFolder
{
public:
    explicit LongNamesFolder(int length, int language = UI_LANG_THAI)
        : LongNamesFolder(LongNames(length), language)
    {
    }
    LongNamesFolder(const NameMaker &name, int language)
    {
        qunsetenv(LUMO_EXTRA_PORTS);
        m_previous = QDir::currentPath();
        QDir::setCurrent(m_folder.path());
        WriteNamesConfig(name, language);
    }
    ~LongNamesFolder() { QDir::setCurrent(m_previous); }

private:
    QTemporaryDir m_folder;
    QString m_previous;
};

/// Runs posted events until `watched` has painted and nothing is left to do at once.
void UntilPaintedAndSettled(QObject *watched)
{
    PaintSpy spy;
    watched->installEventFilter(&spy);
    while (!spy.painted)
        QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    watched->removeEventFilter(&spy);
}

void BM_LongNamesStartToFirstPaint(benchmark::State &state)
{
    LongNamesFolder folder(int(state.range(0)));
    for (auto _ : state) {
        auto window = StartWindow();
        state.PauseTiming();
        CloseWindow(window);
        state.ResumeTiming();
    }
}

void BM_LongNamesPageSwitch(benchmark::State &state)
{
    LongNamesFolder folder(int(state.range(0)));
    auto window = StartWindow();
    int tab = TAB_MUSIC;
    for (auto _ : state) {
        tab = tab == TAB_MUSIC ? TAB_MIC1 : TAB_MUSIC;
        SendMessage(window.get(), WM_COMMAND, MAKEWPARAM(IDC_TAB_FIRST + tab, BN_CLICKED), 0);
        UntilPaintedAndSettled(window.get());
    }
    CloseWindow(window);
}

void BM_LongNamesLanguageSwitch(benchmark::State &state)
{
    LongNamesFolder folder(int(state.range(0)));
    auto window = StartWindow();
    for (auto _ : state) {
        state.PauseTiming();
        SendMessage(window.get(), WM_COMMAND, MAKEWPARAM(ID_LANGUAGE_CHINESE, 0), 0);
        UntilPaintedAndSettled(window.get());
        state.ResumeTiming();
        SendMessage(window.get(), WM_COMMAND, MAKEWPARAM(ID_LANGUAGE_THAI, 0), 0);
        UntilPaintedAndSettled(window.get());
    }
    CloseWindow(window);
}

/// Runs `command` of the window and, once its modal dialog has painted, `inside` on the dialog
/// in the dialog's own loop, then ends the dialog. Returns the seconds from the command to the
/// first paint, or those `inside` returns.
double TimedModal(CV6Dialog *window, int command,
                  const std::function<double(QDialog *)> &inside = {})
{
    struct SWatch : QObject
    {
        QElapsedTimer clock;
        std::function<double(QDialog *)> inside;
        double seconds = 0;
        bool seen = false;

        bool eventFilter(QObject *watched, QEvent *event) override
        {
            auto *dialog = qobject_cast<QDialog *>(watched);
            if (event->type() == QEvent::Paint && dialog != nullptr && dialog->isModal() && !seen) {
                seen = true;
                // The dialog paints first, its controls after it in the same pass.
                QTimer::singleShot(0, dialog, [this, dialog] {
                    seconds = double(clock.nsecsElapsed()) / 1e9;
                    if (inside)
                        seconds = inside(dialog);
                    dialog->reject();
                });
            }
            return QObject::eventFilter(watched, event);
        }
    } watch;
    watch.inside = inside;
    qApp->installEventFilter(&watch);
    watch.clock.start();
    SendMessage(window, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    qApp->removeEventFilter(&watch);
    return watch.seconds;
}

/// range(0): the menu command that opens the dialog, the volume limits' or the scene names'.
void BM_LongNamesDialogOpens(benchmark::State &state)
{
    LongNamesFolder folder(int(state.range(1)));
    auto window = StartWindow();
    for (auto _ : state)
        state.SetIterationTime(TimedModal(window.get(), int(state.range(0))));
    CloseWindow(window);
}

void BM_LongNamesVolumeLimitSliderStep(benchmark::State &state)
{
    LongNamesFolder folder(int(state.range(0)));
    auto window = StartWindow();
    for (auto _ : state) {
        state.SetIterationTime(
            TimedModal(window.get(), ID_OPERATION_VOLUME_LIMIT, [](QDialog *dialog) {
                // One step of the first limit, as the arrow key takes it, to the dialog's
                // repaint.
                auto *slider = dialog->findChild<QSlider *>();
                QElapsedTimer clock;
                clock.start();
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
                QCoreApplication::sendEvent(slider, &press);
                UntilPaintedAndSettled(dialog);
                return double(clock.nsecsElapsed()) / 1e9;
            }));
    }
    CloseWindow(window);
}

void BM_LongNamesTabPaint(benchmark::State &state)
{
    LongNamesFolder folder(int(state.range(0)));
    auto window = StartWindow();
    QWidget *tab = GetDlgItem(window.get(), IDC_TAB_FIRST + TAB_MIC1);
    for (auto _ : state)
        tab->repaint();
    CloseWindow(window);
}

void BM_LongNamesConfigRead(benchmark::State &state)
{
    LongNamesFolder folder(int(state.range(0)));
    std::array<int, VOLUME_LIMIT_COUNT> limits{};
    for (auto _ : state)
        ReadStartupConfig(limits);
    state.counters["config_MB"] = double(QFile(ConfigFilePath()).size()) / 1e6;
}

void BM_LongNamesConfigWrite(benchmark::State &state)
{
    const int length = int(state.range(0));
    LongNamesFolder folder(length);
    const QString name = LongName(QStringLiteral("renamed"), std::max(length, 8));
    for (auto _ : state)
        WriteConfigText(nullptr, ChannelNameKey(TAB_MIC1, UI_LANG_THAI).constData(), name);
}

void LongNameLengths(benchmark::internal::Benchmark *bench)
{
    bench->ArgName("name_chars");
    for (const int length : NAME_LENGTHS)
        bench->Arg(length);
}

void DialogsAndLongNameLengths(benchmark::internal::Benchmark *bench)
{
    bench->ArgNames({"command", "name_chars"});
    for (const int command : {ID_OPERATION_VOLUME_LIMIT, ID_OPERATION_CHANGE_EFFECT_NAME}) {
        for (const int length : NAME_LENGTHS)
            bench->Args({command, length});
    }
}

BENCHMARK(BM_LongNamesStartToFirstPaint)
    ->Apply(LongNameLengths)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_LongNamesPageSwitch)->Apply(LongNameLengths)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongNamesLanguageSwitch)->Apply(LongNameLengths)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongNamesDialogOpens)
    ->Apply(DialogsAndLongNameLengths)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_LongNamesVolumeLimitSliderStep)
    ->Apply(LongNameLengths)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_LongNamesTabPaint)->Apply(LongNameLengths)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LongNamesConfigRead)->Apply(LongNameLengths)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongNamesConfigWrite)->Apply(LongNameLengths)->Unit(benchmark::kMillisecond);

/// Names of 32,767 characters: the label, a run of `c` and a letter.
NameMaker RunsOf(char16_t c)
{
    return
        [c](const QString &label) { return label + QString(32767 - label.size() - 1, c) + u'b'; };
}

/// Names of 32,767 code units: the label and `piece` repeated, cut between whole repeats.
NameMaker RepeatsOf(const char *piece)
{
    return [piece](const QString &label) {
        const QString repeated = QString::fromUtf8(piece);
        QString name = label;
        while (name.size() + repeated.size() <= 32767)
            name += repeated;
        return name;
    };
}

/// Names of one kind, and what a row's label calls it.
struct SNames
{
    const char *kind;
    NameMaker name;
};

/// The names of the first-time benchmarks, by range(1).
const SNames FIRST_NAMES[] = {
    {"own", {}},
    {"40 mixed", LongNames(40)},
    {"300 mixed", LongNames(300)},
    {"32767 mixed", LongNames(32767)},
    {"32767 tabs", RunsOf(u'\t')},
    {"32767 blanks", RunsOf(u' ')},
    {"32767 tabs and blanks",
     [](const QString &label) {
         QString name = label;
         while (name.size() < 32766)
             name += name.size() % 2 == 0 ? u'\t' : u' ';
         return name + u'b';
     }},
    {"zero-width around letters",
     [](const QString &label) {
         const QString around(16000, QChar(0x200B));
         return around + label + QString(300, u'W') + around;
     }},
    {"stacked marks",
     [](const QString &label) { return label + QString(32767 - label.size(), QChar(0x0301)); }},
    {"line separators", RepeatsOf("ab\u2028\u2029")},
    {"ideographic spaces", RunsOf(QChar(0x3000).unicode())},
    {"nested bidi controls", RepeatsOf("\u2067\u202B\u05D0")},
    {"one ZWJ chain", [](const QString &label) { return label + RepeatsOf("\u200D👨")({}); }},
    {"emoji only", RepeatsOf("🎤")},
    // Names of emoji of an ordinary length, which show whole or as they always did: what Qt itself
    // spends on emoji, beside the rows above.
    {"20 emoji", [](const QString &label) { return label + QString::fromUtf8("🎤").repeated(20); }},
};

/// The first-time actions, by range(0).
enum EFirstAction {
    FIRST_START,
    FIRST_VOLUME_LIMIT_DIALOG,
    FIRST_SCENE_NAME_DIALOG,
    FIRST_LANGUAGE_SWITCH,
};

/// In a fresh process: the seconds `action` takes the first time with the names of `names`.
double FirstTime(int action, int names)
{
    // The switch is to the Thai interface, whose names are the long ones, from another.
    const int language = action == FIRST_LANGUAGE_SWITCH ? UI_LANG_CHINESE : UI_LANG_THAI;
    LongNamesFolder folder(FIRST_NAMES[names].name, language);
    QElapsedTimer clock;
    clock.start();
    auto window = StartWindow();
    double seconds = double(clock.nsecsElapsed()) / 1e9;
    if (action == FIRST_VOLUME_LIMIT_DIALOG)
        seconds = TimedModal(window.get(), ID_OPERATION_VOLUME_LIMIT);
    else if (action == FIRST_SCENE_NAME_DIALOG)
        seconds = TimedModal(window.get(), ID_OPERATION_CHANGE_EFFECT_NAME);
    else if (action == FIRST_LANGUAGE_SWITCH) {
        clock.restart();
        SendMessage(window.get(), WM_COMMAND, MAKEWPARAM(ID_LANGUAGE_THAI, 0), 0);
        UntilPaintedAndSettled(window.get());
        seconds = double(clock.nsecsElapsed()) / 1e9;
    }
    CloseWindow(window);
    return seconds;
}

constexpr char FIRST_TIME_OPTION[] = "--first-time";

/// Each iteration runs this program afresh to time the action once.
void BM_FirstTime(benchmark::State &state)
{
    for (auto _ : state) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(FIRST_TIME_OPTION), QString::number(state.range(0)),
                     QString::number(state.range(1))});
        bool timed = false;
        const double seconds = child.waitForFinished(-1) && child.exitCode() == 0
                                   ? child.readAllStandardOutput().trimmed().toDouble(&timed)
                                   : 0;
        if (!timed) {
            state.SkipWithError("the fresh process did not time the action");
            break;
        }
        state.SetIterationTime(seconds);
    }
    state.SetLabel(FIRST_NAMES[state.range(1)].kind);
}

void FirstActionsAndNames(benchmark::internal::Benchmark *bench)
{
    bench->ArgNames({"action", "names"});
    for (const int action :
         {FIRST_START, FIRST_VOLUME_LIMIT_DIALOG, FIRST_SCENE_NAME_DIALOG, FIRST_LANGUAGE_SWITCH}) {
        for (int names = 0; names < int(std::size(FIRST_NAMES)); ++names)
            bench->Args({action, names});
    }
}

BENCHMARK(BM_FirstTime)
    ->Apply(FirstActionsAndNames)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

/// A drop-down list of `entries` in a window shown.
struct SShownList
{
    explicit SShownList(const QStringList &entries)
        : list(new CComboBox(&window))
    {
        list->addItems(entries);
        list->setGeometry(10, 10, 120, 24);
        window.resize(200, 100);
        window.show();
    }

    QWidget window;
    CComboBox *list;
};

/// Repaints an open drop-down list of `entries`.
void RepaintOpenList(benchmark::State &state, const QStringList &entries)
{
    SShownList shown(entries);
    shown.list->showPopup();
    QWidget *viewport = shown.list->view()->viewport();
    UntilPaintedAndSettled(viewport);
    for (auto _ : state)
        viewport->repaint();
    shown.list->hidePopup();
}

/// An open drop-down list's repaint, with two entries `range(0)` characters long beside a short
/// one.
void BM_OpenListRepaint(benchmark::State &state)
{
    QStringList entries{QStringLiteral("1-Vokal")};
    for (const char *label : {"2", "3"})
        entries += LongName(QString::fromLatin1(label), int(state.range(0)));
    RepaintOpenList(state, entries);
}
BENCHMARK(BM_OpenListRepaint)
    ->ArgName("name_chars")
    ->Arg(40)
    ->Arg(32767)
    ->Unit(benchmark::kMillisecond);

/// The first-time names of `kind`; a kind they lack ends the program as it starts.
const SNames &FirstNames(std::string_view kind)
{
    const auto found = std::find_if(std::begin(FIRST_NAMES), std::end(FIRST_NAMES),
                                    [kind](const SNames &names) { return names.kind == kind; });
    if (found == std::end(FIRST_NAMES))
        std::abort();
    return *found;
}

/// Mixed names of 32,767 characters, as LongName makes them, with `c` in place of the character
/// at `at`.
NameMaker MixedWith(char16_t c, int at)
{
    return [c, at](const QString &label) {
        QString name = LongName(label, 32767);
        name[at] = c;
        return name;
    };
}

/// Where MixedWith puts its character: the middle of a name, or a little past its label.
constexpr int NAME_MIDDLE = 32767 / 2;
constexpr int NEAR_NAME_START = 16;

/// The kinds of the entries of a list of many long ones, by range(0). Mixed names come first:
/// the others are weighed against them.
const SNames MANY_ENTRY_NAMES[] = {
    FirstNames("32767 mixed"),
    {"tab in the middle", MixedWith(u'\t', NAME_MIDDLE)},
    {"tab near the start", MixedWith(u'\t', NEAR_NAME_START)},
    {"Hebrew letter in the middle", MixedWith(u'\u05D0', NAME_MIDDLE)},
    {"right-to-left mark in the middle", MixedWith(u'\u200F', NAME_MIDDLE)},
    FirstNames("zero-width around letters"),
    FirstNames("stacked marks"),
    FirstNames("line separators"),
    FirstNames("ideographic spaces"),
    FirstNames("nested bidi controls"),
    FirstNames("one ZWJ chain"),
    FirstNames("emoji only"),
    FirstNames("20 emoji"),
};

/// `count` entries, all of the kind of range(0), labelled so.
QStringList ManyEntries(benchmark::State &state, int count)
{
    const SNames &names = MANY_ENTRY_NAMES[state.range(0)];
    QStringList entries;
    for (int entry = 1; entry <= count; ++entry)
        entries += names.name(QStringLiteral("entry %1").arg(entry));
    state.SetLabel(names.kind);
    return entries;
}

/// An open drop-down list's repaint, with `count` entries, all of the kind of range(0).
void BM_OpenListRepaint(benchmark::State &state, int count)
{
    RepaintOpenList(state, ManyEntries(state, count));
}
BENCHMARK_CAPTURE(BM_OpenListRepaint, sixteen_entries, 16)
    ->ArgName("names")
    ->DenseRange(0, int(std::size(MANY_ENTRY_NAMES)) - 1)
    ->Unit(benchmark::kMillisecond);

/// A drop-down list's opening to its first paint, with sixteen entries all of the kind of
/// range(0): Qt measures every entry to open it as wide as the longest.
void BM_OpenListOpens(benchmark::State &state)
{
    SShownList shown(ManyEntries(state, 16));
    QWidget *viewport = shown.list->view()->viewport();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        shown.list->showPopup();
        UntilPaintedAndSettled(viewport);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        shown.list->hidePopup();
    }
}
BENCHMARK(BM_OpenListOpens)
    ->ArgName("names")
    ->DenseRange(0, int(std::size(MANY_ENTRY_NAMES)) - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], FIRST_TIME_OPTION) == 0) {
        const int names = std::atoi(argv[3]);
        if (names < 0 || names >= int(std::size(FIRST_NAMES)))
            return 1;
        std::printf("%.9f\n", FirstTime(std::atoi(argv[2]), names));
        return 0;
    }
    return RunBenchmarks(argc, argv);
}
