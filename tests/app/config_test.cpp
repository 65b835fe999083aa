// config.ini: the start-up read from real files in a temporary working folder, and the one
// writer with its byte-order mark, its temporary file and its reported failures.

#include "app/config.h"

#include "app/passwordhash.h"
#include "model/sharedglobals.h"
#include "platform/prompts.h"
#include "tests/support/specialfiles.h"
#include "tests/support/workingfolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Limits = std::array<int, VOLUME_LIMIT_COUNT>;
// Eight limits as start/end pairs in the order the read cases use: music, microphone, effect and
// direct, each start 0 and end 64.
constexpr Limits DEFAULT_LIMITS = {0, 64, 0, 64, 0, 64, 0, 64};

// One config.ini content and every value the start-up read must leave behind for it.
struct SReadCase
{
    const char *name;
    // False means no config.ini is written at all, which is what separates the "absent" case
    // (Missing) from the "empty" one (Loaded).
    bool present;
    // Written to the file byte for byte, so a byte-order mark or a broken UTF-8 sequence reaches
    // the reader as is.
    QByteArray bytes;
    ConfigReadResult result;
    // Expected g_language after the read. The test sets it to 4 beforehand, so a read that does
    // not assign it fails.
    int language;
    Limits limits;
    // One name of each kind, checked against its text: the title of English, the tab name
    // of microphone 1 in Chinese, scene 16 of Indonesian.
    QString englishTitle;
    QString mic1Chinese;
    QString scene16Indonesian;
};

const QString DEFAULT_TITLE = QStringLiteral("Q7406 karaoke 2.2.S26.04 202507251737");

// Key names and section names are matched regardless of letter case, and the byte-order mark is
// optional. A Language outside the UI languages reads as 0: 4294967298 is 2^32 + 2, so a read that
// kept only the low 32 bits would give 2, but the expected value is 0.
const SReadCase READ_CASES[] = {
    {"absent", false, "", ConfigReadResult::Missing, 0, DEFAULT_LIMITS, DEFAULT_TITLE,
     QStringLiteral("输入1"), QStringLiteral("Efek16")},
    {"empty", true, "", ConfigReadResult::Loaded, 0, DEFAULT_LIMITS, DEFAULT_TITLE,
     QStringLiteral("输入1"), QStringLiteral("Efek16")},
    {"with byte-order mark",
     true,
     "\xEF\xBB\xBF[Config]\nLanguage=1\nTitleName2=Bar Mixer\nMIC1CHName1=Vocal\n"
     "SceneName516=Party\nmusicendvol=50\n",
     ConfigReadResult::Loaded,
     1,
     {0, 50, 0, 64, 0, 64, 0, 64},
     QStringLiteral("Bar Mixer"),
     QStringLiteral("Vocal"),
     QStringLiteral("Party")},
    {"without byte-order mark",
     true,
     "[Config]\nLanguage=1\nTitleName2=Bar Mixer\nMIC1CHName1=Vocal\nSceneName516=Party\n"
     "musicendvol=50\n",
     ConfigReadResult::Loaded,
     1,
     {0, 50, 0, 64, 0, 64, 0, 64},
     QStringLiteral("Bar Mixer"),
     QStringLiteral("Vocal"),
     QStringLiteral("Party")},
    {"keys in other letter case", true,
     "[config]\nLANGUAGE=3\ntitlename2=Bar\nmic1chname1=Vocal\nscenename516=Party\n",
     ConfigReadResult::Loaded, 3, DEFAULT_LIMITS, QStringLiteral("Bar"), QStringLiteral("Vocal"),
     QStringLiteral("Party")},
    {"Language 7 reads as Chinese", true, "[Config]\nLanguage=7\n", ConfigReadResult::Loaded, 0,
     DEFAULT_LIMITS, DEFAULT_TITLE, QStringLiteral("输入1"), QStringLiteral("Efek16")},
    {"Language -1 reads as Chinese", true, "[Config]\nLanguage=-1\n", ConfigReadResult::Loaded, 0,
     DEFAULT_LIMITS, DEFAULT_TITLE, QStringLiteral("输入1"), QStringLiteral("Efek16")},
    {"Language past 32 bits reads as Chinese", true, "[Config]\nLanguage=4294967298\n",
     ConfigReadResult::Loaded, 0, DEFAULT_LIMITS, DEFAULT_TITLE, QStringLiteral("输入1"),
     QStringLiteral("Efek16")},
    {"Language not a number takes the default", true, "[Config]\nLanguage=two\n",
     ConfigReadResult::Loaded, 0, DEFAULT_LIMITS, DEFAULT_TITLE, QStringLiteral("输入1"),
     QStringLiteral("Efek16")},
    {"limits out of range: all but the direct pair clamped",
     true,
     "[Config]\nmusicstartvol=-5\nmusicendvol=100\nmicstartvol=65\nmicendvol=-1\n"
     "effectstartvol=70\neffectendvol=64\ndirstartvol=-3\ndirendvol=100\n",
     ConfigReadResult::Loaded,
     0,
     {0, 64, 64, 0, 64, 64, -3, 100},
     DEFAULT_TITLE,
     QStringLiteral("输入1"),
     QStringLiteral("Efek16")},
    {"a start above its end is left as read",
     true,
     "[Config]\nmusicstartvol=60\nmusicendvol=10\n",
     ConfigReadResult::Loaded,
     0,
     {60, 10, 0, 64, 0, 64, 0, 64},
     DEFAULT_TITLE,
     QStringLiteral("输入1"),
     QStringLiteral("Efek16")},
    {"Thai and Vietnamese names", true,
     "[Config]\nTitleName2=\xE0\xB8\x94\xE0\xB8\xB4\xE0\xB8\x88\xE0\xB8\xB4\n"
     "MIC1CHName1=Ng\xC3\xB4n ng\xE1\xBB\xAF\nSceneName516=Ti\xE1\xBA\xBFng Vi\xE1\xBB\x87t\n",
     ConfigReadResult::Loaded, 0, DEFAULT_LIMITS, QStringLiteral("ดิจิ"), QStringLiteral("Ngôn ngữ"),
     QStringLiteral("Tiếng Việt")},
    {"a broken byte sequence becomes the replacement character", true,
     "[Config]\nTitleName2=A\xFF"
     "B\n",
     ConfigReadResult::Loaded, 0, DEFAULT_LIMITS, QStringLiteral("A\uFFFDB"),
     QStringLiteral("输入1"), QStringLiteral("Efek16")},
};

// Gives each test a WorkingFolder of its own. The calls under test take no path, yet they read and
// write that folder's config.ini.
class ConfigTest : public ::testing::Test
{
protected:
    // g_language is a process-wide global, so one test's language would otherwise reach the next.
    void SetUp() override { g_language = 0; }
    WorkingFolder m_folder;
};

TEST_F(ConfigTest, StartupReadFillsLanguageNamesAndLimits)
{
    for (const SReadCase &c : READ_CASES) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's file so that the "absent" case really finds no config.ini.
        QFile::remove(m_folder.FilePath(QStringLiteral("config.ini")));
        if (c.present)
            m_folder.WriteConfig(c.bytes);
        // Sentinels 4 and -99 prove that every case, the absent one included, assigns the language
        // and all eight limits rather than leaving them untouched.
        g_language = 4;
        Limits limits{};
        limits.fill(-99);
        EXPECT_EQ(ReadStartupConfig(limits), c.result);
        EXPECT_EQ(g_language, c.language);
        EXPECT_EQ(limits, c.limits);
        EXPECT_EQ(g_titleNames[UI_LANG_ENGLISH], c.englishTitle);
        EXPECT_EQ(g_channelNames[TAB_MIC1][UI_LANG_CHINESE], c.mic1Chinese);
        // Scene numbers in keys start at 1 while the array starts at 0, so scene 16 is index 15.
        EXPECT_EQ(g_sceneNames[UI_LANG_INDONESIAN][15], c.scene16Indonesian);
    }
}

TEST_F(ConfigTest, DefaultsOfEveryNameKeyAreTheShippedTexts)
{
    Limits limits{};
    // The fresh folder holds no config.ini, so every name below comes from the built-in defaults.
    ASSERT_EQ(ReadStartupConfig(limits), ConfigReadResult::Missing);
    struct SName
    {
        QString actual;
        const char *expected;
    };
    const SName names[] = {
        {g_channelNames[TAB_MUSIC][UI_LANG_THAI], "?????"},
        {g_channelNames[TAB_MUSIC][UI_LANG_VIETNAMESE], "?m nh?c"},
        {g_channelNames[TAB_EFFECT][UI_LANG_THAI], "???????"},
        {g_channelNames[TAB_MAIN_OUT1][UI_LANG_VIETNAMESE], "Ngoài1"},
        {g_channelNames[TAB_BASS_OUT][UI_LANG_CHINESE], "输出3"},
        {g_channelNames[TAB_BASS_OUT][UI_LANG_INDONESIAN], "Keluara3"},
        {g_channelNames[TAB_OTG][UI_LANG_ENGLISH], "OTG"},
        {g_sceneNames[UI_LANG_CHINESE][0], "音效1"},
        {g_sceneNames[UI_LANG_ENGLISH][9], "Effect10"},
        {g_sceneNames[UI_LANG_THAI][15], "??????16"},
        {g_sceneNames[UI_LANG_VIETNAMESE][6], "Hi?u ?ng7"},
        {g_titleNames[UI_LANG_THAI], "Q7406 karaoke 2.2.S26.04 202507251737"},
    };
    for (const SName &name : names)
        EXPECT_EQ(name.actual, QString::fromUtf8(name.expected));
}

TEST_F(ConfigTest, KeysCarryTheLanguageDigitAndTheSceneWithoutLeadingZero)
{
    // A key is its stem followed by the language digit, Chinese 1 through Indonesian 5, then the
    // scene number with no leading zero. So SceneName516 is language 5, scene 16, and SceneName11
    // is language 1, scene 1.
    EXPECT_EQ(TitleNameKey(UI_LANG_CHINESE), "TitleName1");
    EXPECT_EQ(ChannelNameKey(TAB_MUSIC, UI_LANG_CHINESE), "MusicCHName1");
    EXPECT_EQ(ChannelNameKey(TAB_BASS_OUT, UI_LANG_THAI), "BassOutCHName3");
    EXPECT_EQ(ChannelNameKey(TAB_OTG, UI_LANG_INDONESIAN), "OTGCHName5");
    EXPECT_EQ(SceneNameKey(UI_LANG_CHINESE, 1), "SceneName11");
    EXPECT_EQ(SceneNameKey(UI_LANG_INDONESIAN, 16), "SceneName516");
}

TEST_F(ConfigTest, AFolderNamedConfigIniIsReportedAndTheDefaultsServe)
{
    // As root chmod does not stop a read; a folder in the file's place does.
    ASSERT_TRUE(QDir(m_folder.Path()).mkdir(QStringLiteral("config.ini")));
    Limits limits{};
    limits.fill(-99);
    // Unreadable is distinct from Missing, yet the limits are still filled with their defaults
    // rather than left at -99.
    EXPECT_EQ(ReadStartupConfig(limits), ConfigReadResult::Unreadable);
    EXPECT_EQ(limits, DEFAULT_LIMITS);
    EXPECT_EQ(g_channelNames[TAB_MUSIC][UI_LANG_ENGLISH], QStringLiteral("Music"));
}

/// The values a fresh start reads back, for comparing files.
QString ReadBack(const QByteArray &key)
{
    // Passes "<missing>" as the fallback so that an absent key cannot be mistaken for an empty
    // value.
    return ReadConfigText(key.constData(), QStringLiteral("<missing>"));
}

TEST_F(ConfigTest, WriterChangesOneKeyAndKeepsEveryOtherValue)
{
    m_folder.WriteConfig("[Config]\nLanguage=2\nMusicCHName3=\xE0\xB9\x80\xE0\xB8\x9E\n"
                         "SceneName45=Ti\xE1\xBA\xBFng\nmusicendvol=40\n");
    // Nothing is scripted, so an empty Asked() proves that a successful write shows no message
    // box.
    ScriptedResponder responder;
    ASSERT_TRUE(WriteConfigText(nullptr, ChannelNameKey(TAB_MIC1, UI_LANG_ENGLISH), "Lead"));
    EXPECT_TRUE(responder.Asked().empty());

    const QByteArray bytes = m_folder.ReadConfig();
    // The source file had no byte-order mark, but the rewritten file starts with one.
    EXPECT_TRUE(bytes.startsWith(UTF8_BOM));
    EXPECT_EQ(ReadBack("MIC1CHName2"), QStringLiteral("Lead"));
    EXPECT_EQ(ReadBack("MusicCHName3"), QStringLiteral("เพ"));
    EXPECT_EQ(ReadBack("SceneName45"), QStringLiteral("Tiếng"));
    EXPECT_EQ(ReadBack("Language"), QStringLiteral("2"));
    EXPECT_EQ(ReadBack("musicendvol"), QStringLiteral("40"));
    // A key is replaced in place, not added a second time.
    ASSERT_TRUE(WriteConfigInt(nullptr, "musicendvol", 12));
    // One occurrence after the write shows the key was replaced where it stood, not appended
    // again.
    EXPECT_EQ(m_folder.ReadConfig().count("musicendvol"), 1);
    EXPECT_EQ(ReadBack("musicendvol"), QStringLiteral("12"));
    // Rewriting a file that already starts with the mark does not add a second one.
    EXPECT_EQ(m_folder.ReadConfig().count(UTF8_BOM), 1);
}

TEST_F(ConfigTest, WriterCreatesAMissingFile)
{
    ScriptedResponder responder;
    // No config.ini exists yet, so the write has to create the file.
    ASSERT_TRUE(WriteConfigInt(nullptr, CONFIG_KEY_LANGUAGE, 3));
    EXPECT_TRUE(responder.Asked().empty());
    EXPECT_TRUE(m_folder.ReadConfig().startsWith(UTF8_BOM));
    Limits limits{};
    EXPECT_EQ(ReadStartupConfig(limits), ConfigReadResult::Loaded);
    EXPECT_EQ(g_language, 3);
}

TEST_F(ConfigTest, NamesWithMarkupAndFormatCharactersSurviveAsTheyAre)
{
    // Markup and both kinds of format sequence must come back unchanged, with no escaping or
    // substitution on the way through the file.
    const QString name = QStringLiteral("<b>%1 & %s</b>");
    ASSERT_TRUE(WriteConfigText(nullptr, TitleNameKey(UI_LANG_CHINESE), name));
    Limits limits{};
    ReadStartupConfig(limits);
    EXPECT_EQ(g_titleNames[UI_LANG_CHINESE], name);
}

TEST(ConfigDefaults, TheFactoryCodeSettingHoldsTheShippedCode)
{
    const QString setting = QString::fromLatin1(DEFAULT_FACTORY_CODE_HASH);
    // The setting must accept exactly this code; the code one digit higher is the mismatch check.
    EXPECT_EQ(CheckPasswordHash(setting, "384052"), PasswordCheck::Match);
    EXPECT_EQ(CheckPasswordHash(setting, "384053"), PasswordCheck::Mismatch);
}

// config.ini kept elsewhere through a link is read and saved where the link points, and stays
// a link: also a link to a file not made yet, which the first write makes.
TEST_F(ConfigTest, ALinkToAFileIsReadAndSavedThroughAndStaysALink)
{
    const struct
    {
        const char *name;
        bool targetExists;
        ConfigReadResult read;
        int language;
    } cases[] = {
        {"a link to a regular file", true, ConfigReadResult::Loaded, 2},
        {"a link to a file not made yet", false, ConfigReadResult::Missing, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case, so the second link is not made where the first one already
        // stands.
        WorkingFolder folder;
        ASSERT_TRUE(QDir(folder.Path()).mkdir(QStringLiteral("kept")));
        const QString target = folder.FilePath(QStringLiteral("kept/settings.ini"));
        if (c.targetExists) {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("[Config]\nLanguage=2\n");
        }
        const QString config = folder.FilePath(QStringLiteral("config.ini"));
        // The relative target resolves against the link's own folder, which is the kept subfolder
        // of this working folder.
        ASSERT_EQ(::symlink("kept/settings.ini", QFile::encodeName(config).constData()), 0);
        // Taken before the read and the write. It is compared at the end to show that the writer
        // neither replaced the link with a regular file nor re-pointed it.
        const SNodeState link = NodeState(config);

        Limits limits{};
        // A link whose target does not exist reads as Missing, not Unreadable, and leaves the
        // language at 0.
        EXPECT_EQ(ReadStartupConfig(limits), c.read);
        EXPECT_EQ(g_language, c.language);
        ScriptedResponder responder;
        EXPECT_TRUE(WriteConfigInt(nullptr, CONFIG_KEY_LANGUAGE, 3));
        EXPECT_TRUE(responder.Asked().empty());
        EXPECT_EQ(NodeState(config), link);
        // For the link without a target, the first write creates the target file through the link.
        EXPECT_TRUE(QFileInfo(target).isFile());
        EXPECT_EQ(ReadConfigText(CONFIG_KEY_LANGUAGE, {}), QStringLiteral("3"));
    }
}

struct SFailedWrite
{
    const char *name;
    // Prepares a fresh folder so that the following write of config.ini fails.
    std::function<void(WorkingFolder &)> breakIt;
};

TEST_F(ConfigTest, AFailedLoadOrSaveIsReportedAndLeavesTheFileWhole)
{
    const QByteArray original = "[Config]\nLanguage=2\nTitleName1=Keep me\n";
    const SFailedWrite cases[] = {
        {"config.ini is a folder",
         [](WorkingFolder &folder) { QDir(folder.Path()).mkdir(QStringLiteral("config.ini")); }},
        {"the disk refuses the new file's bytes",
         [original](WorkingFolder &folder) {
             folder.WriteConfig(original);
             // The temporary file cannot grow past 8 bytes, as on a full disk.
             std::signal(SIGXFSZ, SIG_IGN);
             // The soft limit of 8 bytes applies to this whole process. That is why the original
             // is written first, and SIGXFSZ is ignored so that an oversized write fails instead
             // of killing the test.
             const rlimit small = {8, RLIM_INFINITY};
             setrlimit(RLIMIT_FSIZE, &small);
         }},
    };
    for (const SFailedWrite &c : cases) {
        SCOPED_TRACE(c.name);
        WorkingFolder folder;
        c.breakIt(folder);
        ScriptedResponder responder;
        responder.AnswerMessageBox(IDOK);
        // English is chosen so that the expected Chinese text shows the config error message does
        // not follow the UI language.
        g_language = UI_LANG_ENGLISH;
        const bool written = WriteConfigInt(nullptr, CONFIG_KEY_LANGUAGE, 4);
        // The limit is lifted right after the write and before any assertion. An ASSERT that
        // returned early would otherwise leave every later file write in the process capped at 8
        // bytes.
        const rlimit unlimited = {RLIM_INFINITY, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &unlimited);
        EXPECT_FALSE(written);
        ASSERT_EQ(responder.Asked().size(), 1u);
        EXPECT_EQ(responder.Asked()[0].message.text, QStringLiteral("加载配置文件错误"));
        EXPECT_EQ(responder.Asked()[0].message.caption, QStringLiteral("提示"));
        // In the folder case config.ini is a directory, so there is no content to compare.
        if (QFileInfo(folder.FilePath(QStringLiteral("config.ini"))).isFile()) {
            EXPECT_EQ(folder.ReadConfig(), original);
        }
        // QDir::Files leaves out the config.ini folder, and QDir::Hidden includes dot-named
        // temporaries. The count must therefore be exactly config.ini itself, or zero.
        EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files | QDir::Hidden).size(),
                  QFileInfo(folder.FilePath(QStringLiteral("config.ini"))).isFile() ? 1 : 0)
            << "no temporary file is left behind";
    }
}

// ---- config.ini that is no regular file. Reading a named pipe waits for a writer that never
// comes, and reading a zero device never ends; saving through QSaveFile would put a regular
// file in the node's place. Each step runs in a child process, so that a read that never ends
// fails the test instead of holding it or filling the machine's memory.

/// Past this a child step has hung: the whole step takes milliseconds.
constexpr std::chrono::milliseconds CHILD_TIME_LIMIT{10000};
/// Memory a child step may take on top of this process's: a read of a zero device grows past
/// it within a few tens of milliseconds.
constexpr qint64 CHILD_MEMORY_LIMIT = 512LL << 20;

/// What a step run in a child process returned, or why it returned nothing.
struct SChildReport
{
    std::string text;
    // Says why no report came back: timed out, too much memory, killed by a signal, or a failed
    // send.
    std::string why; // empty when the step returned
};

/// Resident memory of process `pid`; 0 where it cannot be read.
qint64 ResidentBytes(pid_t pid)
{
    QFile statm(QStringLiteral("/proc/%1/statm").arg(pid));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // The second field of statm is the resident size in pages. For example, 3000 pages times a
    // 4096-byte page gives 12288000 bytes.
    return fields.size() > 1 ? fields[1].toLongLong() * ::sysconf(_SC_PAGESIZE) : 0;
}

/// Runs `step` in a forked child and reports what it returned. The child is killed past
/// CHILD_TIME_LIMIT, or once it holds CHILD_MEMORY_LIMIT more than this process did.
SChildReport RunInChild(const std::function<std::string()> &step)
{
    int out[2];
    // O_CLOEXEC keeps the descriptors from leaking into anything the step might execute.
    if (::pipe2(out, O_CLOEXEC) != 0)
        return {{}, "no pipe to the child"};
    // Measured before the fork, because the child starts as a copy of this process and its
    // resident size begins near this one's.
    const qint64 memoryLimit = ResidentBytes(::getpid()) + CHILD_MEMORY_LIMIT;
    const pid_t child = ::fork();
    // The child sends the step's text and calls _exit, which skips the test process's atexit
    // handlers and destructors. A failed write exits with 1, and the parent turns that into "could
    // not send its report".
    if (child == 0) {
        ::close(out[0]);
        const std::string text = step();
        for (std::size_t sent = 0; sent < text.size();) {
            const ssize_t n = ::write(out[1], text.data() + sent, text.size() - sent);
            if (n <= 0)
                ::_exit(1);
            sent += std::size_t(n);
        }
        ::_exit(0);
    }
    ::close(out[1]);
    // Fork failed. The write end is already closed, so only the read end remains to close.
    if (child < 0) {
        ::close(out[0]);
        return {{}, "no child process"};
    }
    SChildReport report;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        pollfd ready = {out[0], POLLIN, 0};
        // A 10 ms poll lets the time and memory checks run even while the child writes nothing.
        if (::poll(&ready, 1, 10) > 0) {
            char buffer[4096];
            const ssize_t n = ::read(out[0], buffer, sizeof buffer);
            // A read of 0 means every write end is closed. The parent closed its own, so the child
            // has exited.
            if (n <= 0)
                break; // the child has ended
            report.text.append(buffer, std::size_t(n));
        }
        if (clock.elapsed() > CHILD_TIME_LIMIT.count()) {
            report.why = "still running after " + std::to_string(CHILD_TIME_LIMIT.count()) + " ms";
            break;
        }
        if (ResidentBytes(child) > memoryLimit) {
            report.why = "took more than " + std::to_string(CHILD_MEMORY_LIMIT >> 20) + " MiB";
            break;
        }
    }
    ::close(out[0]);
    // The child is killed only when a limit tripped; otherwise it has already ended, and waitpid
    // just reaps it.
    if (!report.why.empty())
        ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A signal death is reported only if no limit had already explained the end, since our own
    // SIGKILL would show up here too.
    if (report.why.empty() && WIFSIGNALED(status))
        report.why = "ended by signal " + std::to_string(WTERMSIG(status));
    else if (report.why.empty() && WEXITSTATUS(status) != 0)
        report.why = "could not send its report";
    return report;
}

enum class EStandInTarget {
    Pipe,        // a named pipe in the working folder
    PrivateNull, // the test's own devices
    PrivateZero,
    SystemNull, // the system's own devices: only ever read
    SystemZero,
};

/// What stands in config.ini's place: the node itself, or a link to it.
struct SStandIn
{
    const char *name;
    // True when config.ini is a symlink to the target; false when the node stands at config.ini
    // itself, which only the plain pipe case uses.
    bool link;
    EStandInTarget target;
};

// Written to as well as read: pipes and devices of the test's own.
const SStandIn PRIVATE_STAND_INS[] = {
    {"Pipe", false, EStandInTarget::Pipe},
    {"LinkToPipe", true, EStandInTarget::Pipe},
    {"LinkToNullDevice", true, EStandInTarget::PrivateNull},
    {"LinkToZeroDevice", true, EStandInTarget::PrivateZero},
};
// Only ever read.
const SStandIn SYSTEM_STAND_INS[] = {
    {"LinkToSystemNullDevice", true, EStandInTarget::SystemNull},
    {"LinkToSystemZeroDevice", true, EStandInTarget::SystemZero},
};

// Supplies the suffix googletest gives each parameterised case, such as Private/...Pipe.
std::string StandInName(const ::testing::TestParamInfo<SStandIn> &info)
{
    return info.param.name;
}

// Lets googletest print a parameter by its name in failure messages instead of as raw bytes.
void PrintTo(const SStandIn &standIn, std::ostream *os)
{
    *os << standIn.name;
}

class ConfigStandIn : public ::testing::TestWithParam<SStandIn>
{
protected:
    // Order matters: m_devices must exist before Target() dereferences it, and the pipe must exist
    // before the link is made and the states are recorded. If the private devices cannot be made,
    // the whole case is skipped.
    void SetUp() override
    {
        g_language = 0;
        const SStandIn &standIn = GetParam();
        if (standIn.target == EStandInTarget::PrivateNull
            || standIn.target == EStandInTarget::PrivateZero) {
            m_devices = std::make_unique<PrivateDevices>();
            if (!m_devices->IsReady())
                GTEST_SKIP() << "no devices of the test's own: "
                             << m_devices->Error().toStdString();
        }
        m_target = Target(standIn);
        if (standIn.target == EStandInTarget::Pipe) {
            // Creates the named pipe in place of a regular file; with no writer, opening it for
            // reading would block.
            ASSERT_EQ(::mkfifo(QFile::encodeName(m_target).constData(), 0600), 0);
        }
        if (standIn.link) {
            ASSERT_EQ(::symlink(QFile::encodeName(m_target).constData(),
                                QFile::encodeName(ConfigPath()).constData()),
                      0);
        }
        // Snapshots of both nodes, taken before the child runs, are what ExpectNodesAsTheyWere
        // compares against.
        m_configBefore = NodeState(ConfigPath());
        m_targetBefore = NodeState(m_target);
        ASSERT_TRUE(m_targetBefore.exists);
    }

    /// The node config.ini is or points to.
    QString Target(const SStandIn &standIn) const
    {
        switch (standIn.target) {
        case EStandInTarget::Pipe:
            // The unlinked pipe is config.ini itself; a linked pipe gets a name of its own.
            return standIn.link ? m_folder.FilePath(QStringLiteral("config.pipe")) : ConfigPath();
        case EStandInTarget::PrivateNull:
            return m_devices->NullPath();
        case EStandInTarget::PrivateZero:
            return m_devices->ZeroPath();
        case EStandInTarget::SystemNull:
            return QStringLiteral("/dev/null");
        case EStandInTarget::SystemZero:
            return QStringLiteral("/dev/zero");
        }
        return {};
    }

    QString ConfigPath() const { return m_folder.FilePath(QStringLiteral("config.ini")); }

    /// Neither config.ini nor what it points to was replaced or changed kind.
    void ExpectNodesAsTheyWere() const
    {
        EXPECT_EQ(NodeState(ConfigPath()), m_configBefore);
        EXPECT_EQ(NodeState(m_target), m_targetBefore);
    }

    WorkingFolder m_folder;
    std::unique_ptr<PrivateDevices> m_devices;
    QString m_target;
    SNodeState m_configBefore;
    SNodeState m_targetBefore;
};

class ConfigReadOfAStandIn : public ConfigStandIn
{
};
class ConfigWriteOverAStandIn : public ConfigStandIn
{
};

TEST_P(ConfigReadOfAStandIn, IsRefusedAsUnreadableAndTheDefaultsServe)
{
    // Runs in a child because reading a pipe blocks and reading a zero device never ends.
    const SChildReport report = RunInChild([] {
        Limits limits{};
        limits.fill(-99);
        const ConfigReadResult result = ReadStartupConfig(limits);
        // The result crosses the pipe as text. The expected line means Unreadable with all eight
        // limits at DEFAULT_LIMITS.
        std::string text = result == ConfigReadResult::Unreadable ? "unreadable" : "read";
        text += ", limits";
        for (int limit : limits)
            text += ' ' + std::to_string(limit);
        return text;
    });
    // Empty means the child returned within the time and memory limits; otherwise the comparisons
    // below would be meaningless.
    ASSERT_EQ(report.why, "");
    EXPECT_EQ(report.text, "unreadable, limits 0 64 0 64 0 64 0 64");
    ExpectNodesAsTheyWere();
}

TEST_P(ConfigWriteOverAStandIn, IsRefusedWithTheConfigMessageAndLeavesItAsItWas)
{
    const SChildReport report = RunInChild([] {
        // Made inside the child, so the prompts recorded there reach the parent only through the
        // returned text.
        ScriptedResponder responder;
        responder.AnswerMessageBox(IDOK);
        std::string text = WriteConfigInt(nullptr, CONFIG_KEY_LANGUAGE, 4) ? "written" : "refused";
        for (const ScriptedResponder::Record &asked : responder.Asked())
            text += ", asked: " + asked.message.text.toStdString();
        return text;
    });
    ASSERT_EQ(report.why, "");
    EXPECT_EQ(report.text, "refused, asked: 加载配置文件错误");
    ExpectNodesAsTheyWere();
}

INSTANTIATE_TEST_SUITE_P(Private, ConfigReadOfAStandIn, ::testing::ValuesIn(PRIVATE_STAND_INS),
                         StandInName);
// The system's devices are instantiated only for reading, never for the write suite.
INSTANTIATE_TEST_SUITE_P(System, ConfigReadOfAStandIn, ::testing::ValuesIn(SYSTEM_STAND_INS),
                         StandInName);
INSTANTIATE_TEST_SUITE_P(Private, ConfigWriteOverAStandIn, ::testing::ValuesIn(PRIVATE_STAND_INS),
                         StandInName);

} // namespace
