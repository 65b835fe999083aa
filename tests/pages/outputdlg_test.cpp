// The main-output and sub-output pages as the main window holds them: routing rows, level
// block, limiter, crossovers and the main outputs' link, driven by real clicks and keys.

#include "controls/doublelabel.h"
#include "controls/numedit.h"
#include "controls/slider.h"
#include "link/command.h"
#include "model/audiodata.h"
#include "model/audiooutdata.h"
#include "model/filter.h"
#include "pages/bassoutdlg.h"
#include "pages/mainout1dlg.h"
#include "pages/mainout2dlg.h"
#include "pages/otgdlg.h"
#include "pages/pageglobals.h"
#include "platform/mfcbutton.h"
#include "tests/pages/pagefixture.h"
#include "tests/support/logcapture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// The main window as the pages see it: it records the messages they send.
class CMainWindowStub : public QObject, public MessageTarget
{
public:
    // Records each message the page sends to the main window, in arrival order, and returns 0. The
    // link test reads this list to see whether a batch send was asked for.
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        messages.push_back({msg, wParam, lParam});
        return 0;
    }
    // One recorded message, with its parameters kept as they were sent.
    struct SMessage
    {
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
    };
    // Tests clear this list before the action they check, so its size counts only that action's
    // messages.
    std::vector<SMessage> messages;
};

// Every change flag of an output that the pages can raise, by name, for exact comparisons.
std::map<std::string, int> Flags(const CAudioOutData *out)
{
    // Only nonzero flags are kept, so an empty map means nothing was raised and comparison with
    // FlagSet() is exact. The raw values are kept, so a flag of 2 would not match the 1 that
    // Raised() writes.
    std::map<std::string, int> flags;
    auto put = [&flags](const std::string &name, int v) {
        if (v != 0)
            flags[name] = v;
    };
    put("phase", out->GetPhaseChanged());
    put("volume", out->GetVolumeChanged());
    put("mute", out->GetMuteChanged());
    put("delay", out->GetDelayChanged());
    put("compOn", out->GetCompOnChanged());
    put("compThreshold", out->GetCompThresholdChanged());
    put("compRatio", out->GetCompRatioChanged());
    put("compKnee", out->GetCompKneeChanged());
    put("compAttack", out->GetCompAttackChanged());
    put("compRelease", out->GetCompReleaseChanged());
    put("routeMic1", out->GetRouteMic1Changed());
    put("routeMic2", out->GetRouteMic2Changed());
    put("routeEffectL", out->GetRouteEffectLChanged());
    put("routeEffectR", out->GetRouteEffectRChanged());
    put("routeMusicL", out->GetRouteMusicLChanged());
    put("routeMusicR", out->GetRouteMusicRChanged());
    put("eqEnable", out->GetEqEnableChanged());
    // The band names run over every band the output reports. The tests find the two crossover
    // sections' frequency flags under band10 and band11.
    for (int b = 0; b < out->GetBandCount(); ++b) {
        const CFilter *f = out->GetBand(b);
        const std::string band = "band" + std::to_string(b) + ".";
        put(band + "freq", f->GetFreqChanged());
        put(band + "gain", f->GetGainChanged());
        put(band + "q", f->GetQChanged());
        put(band + "type", f->GetTypeChanged());
        put(band + "enable", f->GetEnableChanged());
        put(band + "xoverFreq", f->GetXoverFreqChanged());
        put(band + "xoverEnable", f->GetXoverEnableChanged());
        put(band + "xoverSlope", f->GetXoverSlopeChanged());
        put(band + "xoverFamily", f->GetXoverFamilyChanged());
    }
    return flags;
}

using FlagSet = std::map<std::string, int>;
// Builds the expected map with each named flag at 1; a name given twice still yields one entry.
FlagSet Raised(std::initializer_list<const char *> names)
{
    FlagSet flags;
    for (const char *name : names)
        flags[name] = 1;
    return flags;
}

// The two tables pair by index in the order Mic1, Mic2, Effect L, Effect R, Music L, Music R. This
// matches the captions in ExpectRouteCaptions and the setters in the lock test: slider 708 moves
// RouteEffectR and slider 711 moves RouteMusicL.
constexpr int ROUTE_SLIDERS[] = {735, 738, 705, 708, 711, 714};
constexpr int ROUTE_LABELS[] = {734, 737, 704, 707, 710, 713};

template <class TPage> class OutputPageTest : public PageFixture<TPage>
{
protected:
    // Every tab name gets its language index appended, so "Out%1" in language 0 becomes "Out%10".
    // The names carry %1, %2, %s and markup, so a caption built by formatting or rich text would
    // differ from the expected string.
    void SetUp() override
    {
        PageFixture<TPage>::SetUp();
        SetMainWnd(&m_main);
        g_delayLock = 0;
        g_routeLock = 0;
        const char *names[CHANNEL_TAB_COUNT] = {"M%1",   "<b>Mic1</b>", "Mic%2", "FX%s",
                                                "Out%1", "Out2",        "Sub",   "OTG"};
        for (int tab = 0; tab < CHANNEL_TAB_COUNT; ++tab) {
            for (int language = 0; language < 5; ++language)
                g_channelNames[tab][language] =
                    QString::fromUtf8(names[tab]) + QString::number(language);
        }
    }
    // Globals are reset before the base fixture destroys the host, so the locks and channel names
    // do not leak into later tests.
    void TearDown() override
    {
        SetMainWnd(nullptr);
        g_delayLock = 0;
        g_routeLock = 0;
        for (auto &names : g_channelNames)
            for (QString &name : names)
                name.clear();
        PageFixture<TPage>::TearDown();
    }

    CAudioOutData *Out(int i) const { return this->m_model->GetOutData(i); }
    DoubleLabel *Label(int id) const { return this->template Item<DoubleLabel>(id); }
    Slider *SliderAt(int id) const { return this->template Item<Slider>(id); }

    /// A key on a slider, as the user moves it.
    void Key(int sliderId, Qt::Key key)
    {
        QWidget *slider = SliderAt(sliderId);
        slider->setFocus();
        QTest::keyClick(slider, key);
    }
    // Opens the popup and commits with Return in its view, so the combo reports an activation as
    // it does for a user's pick. Setting the combo's index directly would not report one.
    void Choose(int comboId, int item)
    {
        auto *combo = this->template Item<QComboBox>(comboId);
        combo->showPopup();
        QAbstractItemView *view = combo->view();
        view->setCurrentIndex(view->model()->index(item, 0));
        QTest::keyClick(view, Qt::Key_Return);
    }
    // Clears the flags of all five outputs: indexes 0 and 1 are the main outputs, 2 the sub, 3 and
    // 4 the OTG pair.
    void ClearFlags()
    {
        for (int i = 0; i < 5; ++i)
            Out(i)->SetAllChangedFlags(0);
    }

    // Checks each routing caption in Chinese and English as word plus channel name plus side. For
    // language 1, "FX%s" + "1" + " Right:" gives "Route FX%s1 Right:". PlainText proves
    // "<b>Mic1</b>" is shown literally. g_language is left at 1 afterwards.
    void ExpectRouteCaptions(int channel)
    {
        const char *expected[2][6] = {
            {"路由<b>Mic1</b>0:", "路由Mic%20:", "路由FX%s0左:", "路由FX%s0右:", "路由M%10左:",
             "路由M%10右:"},
            {"Route <b>Mic1</b>1:", "Route Mic%21:", "Route FX%s1 Left:", "Route FX%s1 Right:",
             "Route M%11 Left:", "Route M%11 Right:"},
        };
        for (int language : {0, 1}) {
            g_language = language;
            this->m_page->LoadChannel(channel);
            for (int i = 0; i < 6; ++i) {
                EXPECT_EQ(this->Label(ROUTE_LABELS[i])->GetCaption(),
                          QString::fromUtf8(expected[language][i]))
                    << i;
                EXPECT_EQ(this->Label(ROUTE_LABELS[i])->textFormat(), Qt::PlainText);
            }
        }
    }

    // In dB form the slider spans 0..1000 with 900 at 0 dB and 0.1 dB per step: 0 gives -90.0dB
    // and 1000 gives 10.0dB. In percent form it spans 0..100. The caption is the page's channel
    // name, then the language index, then the word.
    void ExpectVolumeModes(int channel, int entry, const char *name)
    {
        struct SCase
        {
            int mode;
            int language;
            int volume;
            const char *caption;
            const char *value;
            int maximum;
        };
        const SCase cases[] = {
            {1, 0, 0, "增益:", "-90.0dB", 1000},        {1, 1, 900, " gain:", "0.0dB", 1000},
            {1, 1, 1000, " gain:", "10.0dB", 1000},     {0, 0, 75, "音量:", "75%", 100},
            {0, 4, 100, " Volume suara:", "100%", 100},
        };
        for (const SCase &c : cases) {
            SCOPED_TRACE(c.value);
            // Every other entry gets the opposite form, so only the page's own entry can produce
            // the expected form.
            std::fill(std::begin(g_outputDbMode), std::end(g_outputDbMode), 1 - c.mode);
            g_outputDbMode[entry] = c.mode;
            g_language = c.language;
            this->Out(channel)->SetVolume(c.volume);
            this->m_page->LoadChannel(channel);
            EXPECT_EQ(this->SliderAt(694)->maximum(), c.maximum);
            EXPECT_EQ(this->Label(693)->GetCaption(), QString::fromUtf8(name)
                                                          + QString::number(c.language)
                                                          + QString::fromUtf8(c.caption));
            EXPECT_EQ(this->Label(693)->GetValue(), c.value);
        }
    }

    CMainWindowStub m_main;
};

using MainOut1Test = OutputPageTest<CMainOut1Dlg>;
using MainOut2Test = OutputPageTest<CMainOut2Dlg>;
using BassOutTest = OutputPageTest<CBassOutDlg>;
using OtgTest = OutputPageTest<COTGDlg>;

// Routing captions are concatenated from the words and the channel names: a name holding
// "%1" or markup shows as it is. In English and Chinese, on every output page alike.

TEST_F(MainOut1Test, RoutingCaptionsLevelsAndTheCopyOnEveryRefreshWhileJoined)
{
    // Leaves g_language at 1; the later values are language-free.
    ExpectRouteCaptions(0);
    Out(0)->SetRouteEffectR(75);
    ClearFlags();

    // Apart: a load and a drag change only the own output.
    g_outLinkGroup[1] = 1;
    m_page->LoadChannel(0);
    EXPECT_EQ(Label(707)->GetValue(), "75%");
    // Home drives slider 708 to 0. The apart partner keeps its start-up 100 and raises nothing.
    Key(708, Qt::Key_Home);
    EXPECT_EQ(Out(0)->GetRouteEffectR(), 0);
    EXPECT_EQ(Out(1)->GetRouteEffectR(), 100);
    EXPECT_EQ(Flags(Out(1)), FlagSet());

    // Joined: even a load copies every routing level.
    g_outLinkGroup[1] = 0;
    // The earlier Home set this to 0, so 75 is restored to make the copy visible.
    Out(0)->SetRouteEffectR(75);
    ClearFlags();
    // While joined, a plain load copies into the partner and marks it there, but leaves the source
    // unmarked.
    m_page->LoadChannel(0);
    EXPECT_EQ(Out(1)->GetRouteEffectR(), 75);
    EXPECT_EQ(Out(1)->GetRouteEffectRChanged(), 1);
    EXPECT_EQ(Out(0)->GetRouteEffectRChanged(), 0);
}

TEST_F(BassOutTest, RoutingCaptionsAndNoCopyEver)
{
    ExpectRouteCaptions(2);
    // Even with every link group at 0, a sub-output drag touches only output 2.
    g_outLinkGroup[2] = g_outLinkGroup[0] = g_outLinkGroup[1] = 0;
    ClearFlags();
    Key(711, Qt::Key_Home);
    EXPECT_EQ(Out(2)->GetRouteMusicL(), 0);
    for (int other : {0, 1, 3, 4})
        EXPECT_EQ(Flags(Out(other)), FlagSet()) << other;
}

TEST_F(BassOutTest, RoutingLockAtCreationAndAtEveryLoad)
{
    // Before the first load the labels keep their template texts.
    EXPECT_EQ(Label(734)->text(), "路由话筒1");
    EXPECT_TRUE(SliderAt(735)->isEnabled());

    // Each route gets a distinct value (10, 20 … 60), so each label is shown to read its own
    // field.
    const std::array<void (CAudioOutData::*)(int), 6> setters = {
        &CAudioOutData::SetRouteMic1,    &CAudioOutData::SetRouteMic2,
        &CAudioOutData::SetRouteEffectL, &CAudioOutData::SetRouteEffectR,
        &CAudioOutData::SetRouteMusicL,  &CAudioOutData::SetRouteMusicR};
    for (int i = 0; i < 6; ++i)
        (Out(2)->*setters[std::size_t(i)])(10 * (i + 1));
    // The lock disables both slider and label and greys the text, but the values are still shown.
    g_routeLock = 1;
    m_page->LoadChannel(2);
    for (int i = 0; i < 6; ++i) {
        EXPECT_FALSE(SliderAt(ROUTE_SLIDERS[i])->isEnabled());
        EXPECT_FALSE(Label(ROUTE_LABELS[i])->isEnabled());
        EXPECT_EQ(Label(ROUTE_LABELS[i])->GetTextColor(), 0xA0A0A0u);
        EXPECT_EQ(Label(ROUTE_LABELS[i])->GetValue(), QString::number(10 * (i + 1)) + "%");
    }
    g_routeLock = 0;
    m_page->LoadChannel(2);
    EXPECT_TRUE(SliderAt(735)->isEnabled());
    EXPECT_EQ(Label(734)->GetTextColor(), 0u);

    // A page created under the lock starts locked.
    g_routeLock = 1;
    // A second page built while the lock is set is disabled before any load.
    CBassOutDlg locked(m_model.get());
    locked.Create(m_host.get());
    EXPECT_FALSE(GetDlgItem(&locked, 738)->isEnabled());
    EXPECT_EQ(qobject_cast<DoubleLabel *>(GetDlgItem(&locked, 737))->GetTextColor(), 0xA0A0A0u);
}

// The volume's form follows the page's own g_outputDbMode entry.

TEST_F(MainOut1Test, VolumeFormByItsOwnEntry)
{
    ExpectVolumeModes(0, 0, "Out%1");
}
TEST_F(MainOut2Test, VolumeFormByItsOwnEntry)
{
    ExpectVolumeModes(1, 1, "Out2");
}
TEST_F(BassOutTest, VolumeFormByItsOwnEntry)
{
    ExpectVolumeModes(2, 2, "Sub");
}

TEST_F(BassOutTest, LevelBlockPhaseDelayLockAndMuteClickedTwice)
{
    // Until the first load the mute button shows the muted face.
    auto *mute = Item<CMFCButton>(696);
    EXPECT_EQ(mute->GetFaceColor(), 0xEAD999u);

    Out(2)->SetDelay(125);
    Out(2)->SetMute(0);
    // Under the delay lock the label reads 0.0ms while the model keeps 125. Once unlocked it shows
    // tenths of a millisecond: 125 gives 12.5ms, and End moves the slider to 300, giving 30.0ms.
    g_delayLock = 1;
    m_page->LoadChannel(2);
    EXPECT_FALSE(SliderAt(699)->isEnabled());
    EXPECT_EQ(Label(698)->GetValue(), "0.0ms");
    EXPECT_EQ(Out(2)->GetDelay(), 125);
    g_delayLock = 0;
    m_page->LoadChannel(2);
    EXPECT_TRUE(SliderAt(699)->isEnabled());
    EXPECT_EQ(Label(698)->GetValue(), "12.5ms");
    Key(699, Qt::Key_End);
    EXPECT_EQ(Label(698)->GetValue(), "30.0ms");
    EXPECT_EQ(Out(2)->GetDelay(), 300);

    // End on the phase slider shows 180 and stores phase 1.
    Key(691, Qt::Key_End);
    EXPECT_EQ(Label(690)->GetValue(), "180");
    EXPECT_EQ(Out(2)->GetPhase(), 1);

    EXPECT_EQ(mute->GetFaceColor(), 0xF3F3F3u);
    const QString caption = mute->text();
    // Two clicks toggle mute on and back off. The face colour follows each click and the caption
    // never changes.
    QTest::mouseClick(mute, Qt::LeftButton);
    EXPECT_EQ(Out(2)->GetMute(), 1);
    EXPECT_EQ(mute->GetFaceColor(), 0xEAD999u);
    QTest::mouseClick(mute, Qt::LeftButton);
    EXPECT_EQ(Out(2)->GetMute(), 0);
    EXPECT_EQ(mute->GetFaceColor(), 0xF3F3F3u);
    EXPECT_EQ(mute->text(), caption);
}

// A tab click raises nothing beyond the partner's copies of a joined main output.
TEST_F(MainOut2Test, LoadShowsEveryValueAndRaisesOnlyThePartnersCopies)
{
    CAudioOutData *out = Out(1);
    out->SetPhase(1);
    // In dB form 812 shows as (812 - 900) / 10 = -8.8dB.
    out->SetVolume(812);
    out->SetMute(1);
    out->SetDelay(42);
    out->SetRouteMic2(33);
    out->GetCrossoverHp()->SetXoverFreq(120);
    out->GetCrossoverLp()->SetXoverFreq(9000);
    out->GetBand(7)->SetFreq(4321);
    for (bool joined : {false, true}) {
        SCOPED_TRACE(joined ? "joined" : "apart");
        // Group 1 is output 1's own group, so this puts output 0 into it when joined. The load
        // from output 1's page then marks copies on output 0.
        g_outLinkGroup[0] = joined ? 1 : 0;
        ClearFlags();
        m_page->LoadChannel(1);
        EXPECT_EQ(Label(690)->GetValue(), "180");
        EXPECT_EQ(Label(693)->GetValue(), "-8.8dB");
        EXPECT_EQ(Item<CMFCButton>(696)->GetFaceColor(), 0xEAD999u);
        EXPECT_EQ(Label(698)->GetValue(), "4.2ms");
        EXPECT_EQ(Label(737)->GetValue(), "33%");
        EXPECT_EQ(Item<QLineEdit>(718)->text(), "120");
        EXPECT_EQ(Item<QLineEdit>(730)->text(), "9000");
        // Item 695 shows the page's own channel name, and the combo's first item is the other main
        // output's name.
        EXPECT_EQ(GetWindowText(GetDlgItem(m_page, 695)), "Out20");
        EXPECT_EQ(Item<QComboBox>(732)->currentIndex(), 1);
        EXPECT_EQ(Item<QComboBox>(732)->itemText(0), "Out%10");
        EXPECT_EQ(Flags(out), FlagSet());
        const FlagSet copies =
            joined ? Raised({"phase", "volume", "delay", "compThreshold", "compRatio", "compKnee",
                             "compAttack", "compRelease", "routeMic1", "routeMic2", "routeEffectL",
                             "routeEffectR", "routeMusicL", "routeMusicR", "band10.xoverFreq",
                             "band11.xoverFreq"})
                   : FlagSet();
        EXPECT_EQ(Flags(Out(0)), copies);
    }
    // The delay reached the partner through the joined load, but the mute did not, as the flag
    // list above already shows.
    EXPECT_EQ(Out(0)->GetDelay(), 42);
    EXPECT_EQ(Out(0)->GetMute(), 0) << "the mute is copied only by a click";
}

TEST_F(BassOutTest, LoadRaisesNoFlag)
{
    // Even with every output in group 0, the sub page's load marks nothing anywhere.
    std::fill(std::begin(g_outLinkGroup), std::end(g_outLinkGroup), 0);
    ClearFlags();
    m_page->LoadChannel(2);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Flags(Out(i)), FlagSet()) << i;
}

// The link combo: joining the other output's group takes over its settings.
TEST_F(MainOut1Test, JoiningTheOtherOutputCopiesShowsReappliesAndSendsTheBatch)
{
    CAudioOutData *left = Out(0);
    CAudioOutData *right = Out(1);
    right->SetPhase(1);
    right->SetVolume(700);
    right->SetMute(1);
    right->SetDelay(250);
    right->SetCompThreshold(-20);
    right->SetRouteMusicL(40);
    right->GetBand(3)->SetGain(50);
    right->GetBand(4)->SetEnable(0);
    right->GetCrossoverLp()->SetXoverFreq(8000);
    for (int connected : {0, 1}) {
        SCOPED_TRACE(connected ? "connected" : "offline");
        g_connected = connected;
        g_outLinkGroup[0] = 0;
        g_outLinkGroup[1] = 1;
        // The left delay differs from the right's 250, so the copied value is visible after
        // joining.
        left->SetDelay(10);
        m_page->LoadChannel(0);
        ClearFlags();
        m_main.messages.clear();

        // Picking item 1 puts the left output into the right output's group and takes over its
        // settings. Volume 700 then shows as (700 - 900) / 10 = -20.0dB and delay 250 as 25.0ms.
        Choose(732, 1);
        EXPECT_EQ(g_outLinkGroup[0], 1);
        EXPECT_EQ(left->GetVolume(), 700);
        EXPECT_EQ(left->GetBand(3)->GetGainIndex(), 50);
        EXPECT_EQ(left->GetBand(4)->GetEnable(), 0);
        EXPECT_EQ(left->GetCrossoverLp()->GetXoverFreq(), 8000);
        EXPECT_EQ(Label(693)->GetValue(), "-20.0dB");
        EXPECT_EQ(Label(698)->GetValue(), "25.0ms") << "the copied delay is shown";
        // Label 683 must show something after the refresh.
        EXPECT_EQ(Label(688 - 5)->GetValue().isEmpty(), false);
        EXPECT_EQ(Item<QLineEdit>(730)->text(), "8000");
        // Only the delay waits for the change scan; the batch carries the rest.
        EXPECT_EQ(Flags(left), Raised({"delay"}));
        // The refreshes write the shown values back into the source, marked there.
        EXPECT_EQ(Flags(right).count("phase"), 1u);
        EXPECT_EQ(Flags(right).count("band10.xoverFreq"), 1u);
        // Online, the join asks the main window for exactly one output-channel send, with both
        // parameters 0. Offline it sends nothing.
        if (connected) {
            ASSERT_EQ(m_main.messages.size(), 1u);
            EXPECT_EQ(m_main.messages[0].msg, WM_SEND_OUTPUT_CHANNEL);
            EXPECT_EQ(m_main.messages[0].wParam, 0u);
            EXPECT_EQ(m_main.messages[0].lParam, 0);
        } else {
            EXPECT_TRUE(m_main.messages.empty());
        }
    }
    // Choosing its own group again only records it.
    ClearFlags();
    // Picking the page's own group changes g_outLinkGroup only and marks neither output.
    Choose(732, 0);
    EXPECT_EQ(g_outLinkGroup[0], 0);
    EXPECT_EQ(Flags(left), FlagSet());
    EXPECT_EQ(Flags(right), FlagSet());
    // Resets the global so that later tests start offline.
    g_connected = 0;
}

/// The lines of the log that start with `start`; Qt's own warnings are left out.
QStringList TraceLines(const LogCapture &log, const char *start)
{
    // Keeps the captured lines that begin with the given prefix, in log order.
    QStringList lines;
    for (const QString &line : log.Text().split(u'\n')) {
        if (line.startsWith(QLatin1String(start)))
            lines << line;
    }
    return lines;
}

// A developer sees each choice of the link combo in the pages' trace, as on the microphone pages.
TEST_F(MainOut1Test, TheLinkChoiceIsTraced)
{
    // The rule switches on the pages' debug category for the capture's lifetime; each pick adds
    // one "Link Sel:<index>" line.
    LogCapture log(QStringLiteral("lumo.pages.debug=true"));
    Choose(732, 1);
    Choose(732, 0);
    EXPECT_EQ(TraceLines(log, "Link Sel"), QStringList({"Link Sel:1", "Link Sel:0"}));
}

TEST_F(MainOut2Test, TheLinkChoiceIsTraced)
{
    LogCapture log(QStringLiteral("lumo.pages.debug=true"));
    Choose(732, 0);
    EXPECT_EQ(TraceLines(log, "Link Sel"), QStringList({"Link Sel:0"}));
}

TEST_F(MainOut1Test, JoinedEditsReachThePartnerApartOnesDoNot)
{
    for (bool joined : {true, false}) {
        SCOPED_TRACE(joined ? "joined" : "apart");
        // Output 1 in group 0 joins it to output 0; group 1 keeps it apart.
        g_outLinkGroup[1] = joined ? 0 : 1;
        m_page->LoadChannel(0);
        ClearFlags();
        Key(699, Qt::Key_PageUp); // delay
        QTest::mouseClick(Item<CMFCButton>(696), Qt::LeftButton);
        Key(694, Qt::Key_Home); // volume
        // The own output always raises all three flags, and the partner raises the same three only
        // when joined.
        const FlagSet copies = joined ? Raised({"delay", "mute", "volume"}) : FlagSet();
        EXPECT_EQ(Flags(Out(1)), copies);
        EXPECT_EQ(Flags(Out(0)), Raised({"delay", "mute", "volume"}));
    }
}

// The two band pages of a main output: a value typed and not committed goes to the band it was
// typed for, here and on the joined partner, whatever turns the page under it.
TEST_F(MainOut1Test, BandPagesKeepAPendingEditOnItsBand)
{
    g_outLinkGroup[1] = 0;
    m_page->LoadChannel(0);
    const int band7 = Out(0)->GetBand(7)->GetFreq();
    // This is the frequency box of band index 1, the second band. The text is typed but not
    // committed.
    CNumEdit *box = Item<CNumEdit>(629 + 1);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("4321"));
    // Turning the page commits the pending text to band 1 on both joined outputs. The band that
    // takes the column on the new page, band 7, keeps its value.
    QTest::mouseClick(Item(672), Qt::LeftButton); // NEXT while typing into band 2's box
    EXPECT_EQ(m_page->Strip().m_page, 1);
    EXPECT_EQ(Out(0)->GetBand(1)->GetFreq(), 4321);
    EXPECT_EQ(Out(1)->GetBand(1)->GetFreq(), 4321);
    EXPECT_EQ(Out(0)->GetBand(7)->GetFreq(), band7);
    EXPECT_EQ(GetWindowText(GetDlgItem(m_page, 605)), "7");
    EXPECT_FALSE(Item(610)->isVisible());

    // A drag reported from the graph turns the page back; a crossover band is not a column's.
    Out(0)->GetBand(2)->SetFreq(300);
    // A graph drag on band 2 turns the strip back to page 0 and refreshes that band's box to 300.
    m_page->UpdateBandFromPlot(2);
    EXPECT_EQ(m_page->Strip().m_page, 0);
    EXPECT_EQ(Item<CNumEdit>(629 + 2)->text(), "300");
    Out(0)->GetCrossoverHp()->SetXoverFreq(55);
    // Crossover section 10 refreshes the high-pass box and, while joined, copies the new frequency
    // to output 1.
    m_page->UpdateCrossoverFromPlot(10);
    EXPECT_EQ(Item<QLineEdit>(718)->text(), "55");
    EXPECT_EQ(Out(1)->GetCrossoverHp()->GetXoverFreq(), 55);
}

TEST_F(OtgTest, RoutingCopiesToOtgRightOnlyWhenApplyingAndALoadWritesNothing)
{
    g_language = 1;
    Out(3)->SetRouteMic2(30);
    ClearFlags();
    // The load marks nothing and leaves OTG right at its start-up 100; copying to it happens only
    // on an edit.
    m_page->LoadChannel(3);
    EXPECT_EQ(Label(689)->GetCaption(), "Route Mic%21:");
    EXPECT_EQ(Label(689)->GetValue(), "30%");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Flags(Out(i)), FlagSet()) << i;
    EXPECT_EQ(Out(4)->GetRouteMic2(), 100);

    // An edit makes OTG right equal to OTG left and raises only its routeMic2 flag.
    Key(690, Qt::Key_PageUp);
    EXPECT_EQ(Out(3)->GetRouteMic2(), Out(4)->GetRouteMic2());
    EXPECT_EQ(Flags(Out(4)), Raised({"routeMic2"}));

    g_routeLock = 1;
    m_page->LoadChannel(3);
    EXPECT_FALSE(SliderAt(702)->isEnabled());
    EXPECT_EQ(Label(701)->GetTextColor(), 0xA0A0A0u);
    // The routing lock greys the routing rows but leaves EQ item 626 enabled.
    EXPECT_TRUE(Item<QWidget>(626)->isEnabled()) << "the EQ stays usable";
}

TEST_F(OtgTest, HiddenVolumeRowShowsThePercentFormAndNeverWrites)
{
    Out(3)->SetVolume(900);
    ClearFlags();
    const char *captions[] = {"OTG音量:", "Left channel volume:", "??????????????:",
                              "?m l??ng kênh trái:", "Volum saluran kiri:"};
    // With volume at 900, every language shows the percent form "100%". The load neither changes
    // the volume nor marks it.
    for (int language = 0; language < 5; ++language) {
        g_language = language;
        m_page->LoadChannel(3);
        EXPECT_EQ(Label(683)->GetCaption(), QString::fromUtf8(captions[language]));
        EXPECT_EQ(Label(683)->GetValue(), "100%");
    }
    EXPECT_FALSE(Item<QWidget>(684)->isVisibleTo(m_page));
    EXPECT_FALSE(Item<QWidget>(683)->isVisibleTo(m_page));
    EXPECT_EQ(Out(3)->GetVolume(), 900);
    EXPECT_EQ(Flags(Out(3)), FlagSet());
}

// What the change scan sends after user edits, against the shared golden vectors: the main
// output's volume at 0 dB and the OTG mixer row.
TEST_F(MainOut1Test, VolumeEditSendsTheVolumeFrame)
{
    Out(0)->SetVolume(899);
    Out(0)->SetMute(0);
    m_page->LoadChannel(0);
    ClearFlags();
    // One Right step moves 899 to 900. The frame's checksum is 0B+F1+0F+09+01+00+01+D0+07 = 0x1ED,
    // keeping ED, and its length byte 0B is the 8-byte body plus 3.
    Key(694, Qt::Key_Right);
    EXPECT_EQ(Out(0)->GetVolume(), 900);
    EXPECT_EQ(Frames(), std::vector<std::string>({"A5 0B F1 0F 09 01 00 01 D0 07 ED"}));
}

TEST_F(OtgTest, RoutingEditSendsTheMixerRowOfBothOtgOutputs)
{
    // Both OTG outputs start with identical routing, so their two frames differ only in the
    // channel byte.
    for (int out : {3, 4}) {
        Out(out)->SetRouteMic1(100);
        Out(out)->SetRouteMic2(100);
        Out(out)->SetRouteEffectL(50);
        Out(out)->SetRouteEffectR(50);
        Out(out)->SetRouteMusicL(0);
        Out(out)->SetRouteMusicR(1);
    }
    m_page->LoadChannel(3);
    ClearFlags();
    // The second frame's channel byte is 05 instead of 04, so its checksum is one more: FB (low
    // byte of 0x4FB) becomes FC.
    Key(702, Qt::Key_Home);
    // OTG left first, then OTG right with its own channel code and checksum.
    EXPECT_EQ(Frames(), std::vector<std::string>(
                            {"A5 14 F1 60 08 04 06 64 64 32 32 00 00 64 64 64 64 64 64 FB",
                             "A5 14 F1 60 08 05 06 64 64 32 32 00 00 64 64 64 64 64 64 FC"}));
}

} // namespace
