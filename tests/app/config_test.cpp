// config.ini: the start-up read from real files in a temporary working folder, and the one
// writer with its byte-order mark, its temporary file and its reported failures.

#include "app/config.h"

#include "app/passwordhash.h"
#include "model/sharedglobals.h"
#include "platform/prompts.h"
#include "tests/support/workingfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <functional>

#include <sys/resource.h>

namespace {

using Limits = std::array<int, VOLUME_LIMIT_COUNT>;
constexpr Limits DEFAULT_LIMITS = {0, 64, 0, 64, 0, 64, 0, 64};

struct SReadCase
{
    const char *name;
    bool present;
    QByteArray bytes;
    ConfigReadResult result;
    int language;
    Limits limits;
    // One name of each kind, checked against its text: the title of English, the tab name
    // of microphone 1 in Chinese, scene 16 of Indonesian.
    QString englishTitle;
    QString mic1Chinese;
    QString scene16Indonesian;
};

const QString DEFAULT_TITLE = QStringLiteral("Q7406 karaoke 2.2.S26.04 202507251737");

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

class ConfigTest : public ::testing::Test
{
protected:
    void SetUp() override { g_language = 0; }
    WorkingFolder m_folder;
};

TEST_F(ConfigTest, StartupReadFillsLanguageNamesAndLimits)
{
    for (const SReadCase &c : READ_CASES) {
        SCOPED_TRACE(c.name);
        QFile::remove(m_folder.FilePath(QStringLiteral("config.ini")));
        if (c.present)
            m_folder.WriteConfig(c.bytes);
        g_language = 4;
        Limits limits{};
        limits.fill(-99);
        EXPECT_EQ(ReadStartupConfig(limits), c.result);
        EXPECT_EQ(g_language, c.language);
        EXPECT_EQ(limits, c.limits);
        EXPECT_EQ(g_titleNames[UI_LANG_ENGLISH], c.englishTitle);
        EXPECT_EQ(g_channelNames[TAB_MIC1][UI_LANG_CHINESE], c.mic1Chinese);
        EXPECT_EQ(g_sceneNames[UI_LANG_INDONESIAN][15], c.scene16Indonesian);
    }
}

TEST_F(ConfigTest, DefaultsOfEveryNameKeyAreTheShippedTexts)
{
    Limits limits{};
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
    EXPECT_EQ(ReadStartupConfig(limits), ConfigReadResult::Unreadable);
    EXPECT_EQ(limits, DEFAULT_LIMITS);
    EXPECT_EQ(g_channelNames[TAB_MUSIC][UI_LANG_ENGLISH], QStringLiteral("Music"));
}

/// The values a fresh start reads back, for comparing files.
QString ReadBack(const QByteArray &key)
{
    return ReadConfigText(key.constData(), QStringLiteral("<missing>"));
}

TEST_F(ConfigTest, WriterChangesOneKeyAndKeepsEveryOtherValue)
{
    m_folder.WriteConfig("[Config]\nLanguage=2\nMusicCHName3=\xE0\xB9\x80\xE0\xB8\x9E\n"
                         "SceneName45=Ti\xE1\xBA\xBFng\nmusicendvol=40\n");
    ScriptedResponder responder;
    ASSERT_TRUE(WriteConfigText(nullptr, ChannelNameKey(TAB_MIC1, UI_LANG_ENGLISH), "Lead"));
    EXPECT_TRUE(responder.Asked().empty());

    const QByteArray bytes = m_folder.ReadConfig();
    EXPECT_TRUE(bytes.startsWith(UTF8_BOM));
    EXPECT_EQ(ReadBack("MIC1CHName2"), QStringLiteral("Lead"));
    EXPECT_EQ(ReadBack("MusicCHName3"), QStringLiteral("เพ"));
    EXPECT_EQ(ReadBack("SceneName45"), QStringLiteral("Tiếng"));
    EXPECT_EQ(ReadBack("Language"), QStringLiteral("2"));
    EXPECT_EQ(ReadBack("musicendvol"), QStringLiteral("40"));
    // A key is replaced in place, not added a second time.
    ASSERT_TRUE(WriteConfigInt(nullptr, "musicendvol", 12));
    EXPECT_EQ(m_folder.ReadConfig().count("musicendvol"), 1);
    EXPECT_EQ(ReadBack("musicendvol"), QStringLiteral("12"));
    EXPECT_EQ(m_folder.ReadConfig().count(UTF8_BOM), 1);
}

TEST_F(ConfigTest, WriterCreatesAMissingFile)
{
    ScriptedResponder responder;
    ASSERT_TRUE(WriteConfigInt(nullptr, CONFIG_KEY_LANGUAGE, 3));
    EXPECT_TRUE(responder.Asked().empty());
    EXPECT_TRUE(m_folder.ReadConfig().startsWith(UTF8_BOM));
    Limits limits{};
    EXPECT_EQ(ReadStartupConfig(limits), ConfigReadResult::Loaded);
    EXPECT_EQ(g_language, 3);
}

TEST_F(ConfigTest, NamesWithMarkupAndFormatCharactersSurviveAsTheyAre)
{
    const QString name = QStringLiteral("<b>%1 & %s</b>");
    ASSERT_TRUE(WriteConfigText(nullptr, TitleNameKey(UI_LANG_CHINESE), name));
    Limits limits{};
    ReadStartupConfig(limits);
    EXPECT_EQ(g_titleNames[UI_LANG_CHINESE], name);
}

TEST(ConfigDefaults, TheFactoryCodeSettingHoldsTheShippedCode)
{
    const QString setting = QString::fromLatin1(DEFAULT_FACTORY_CODE_HASH);
    EXPECT_EQ(CheckPasswordHash(setting, "384052"), PasswordCheck::Match);
    EXPECT_EQ(CheckPasswordHash(setting, "384053"), PasswordCheck::Mismatch);
}

struct SFailedWrite
{
    const char *name;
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
        g_language = UI_LANG_ENGLISH;
        const bool written = WriteConfigInt(nullptr, CONFIG_KEY_LANGUAGE, 4);
        const rlimit unlimited = {RLIM_INFINITY, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &unlimited);
        EXPECT_FALSE(written);
        ASSERT_EQ(responder.Asked().size(), 1u);
        EXPECT_EQ(responder.Asked()[0].message.text, QStringLiteral("加载配置文件错误"));
        EXPECT_EQ(responder.Asked()[0].message.caption, QStringLiteral("提示"));
        if (QFileInfo(folder.FilePath(QStringLiteral("config.ini"))).isFile()) {
            EXPECT_EQ(folder.ReadConfig(), original);
        }
        EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files | QDir::Hidden).size(),
                  QFileInfo(folder.FilePath(QStringLiteral("config.ini"))).isFile() ? 1 : 0)
            << "no temporary file is left behind";
    }
}

} // namespace
