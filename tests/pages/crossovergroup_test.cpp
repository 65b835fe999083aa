// The crossover group on a page of its own, as the main outputs (joined with their partner and
// apart) and the sub output host it: every kind of user edit, the drag from the graph, the
// set-up and the load, with the sections, flags and graph selection they leave behind.

#include "pages/crossovergroup.h"

#include "controls/doublelabel.h"
#include "model/audiodata.h"
#include "model/audiooutdata.h"
#include "model/filter.h"
#include "pages/linkdomain.h"
#include "pages/pagedialog.h"
#include "platform/mfcbutton.h"
#include "tests/pages/pagefixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// For each of high-pass and low-pass there is a caption, a slider, a frequency box, and type and
// slope captions with their lists. The low-pass box is 730, not next to its slider 725. 900 is a
// box the group must not treat as its own.
const DlgItem XOVER_ITEMS[] = {
    {716, DlgKind::Static, "高通频率", 10, 15, 110, 10, 0},
    {717, DlgKind::TrackBar, "", 10, 30, 77, 12, TBS_NOTICKS},
    {718, DlgKind::Edit, "", 90, 30, 30, 12, ES_NUMBER | ES_AUTOHSCROLL},
    {719, DlgKind::Static, "高通类型", 10, 50, 35, 8, 0},
    {720, DlgKind::ComboBox, "", 50, 49, 70, 60, CBS_DROPDOWNLIST | WS_TABSTOP},
    {721, DlgKind::Static, "高通斜率", 10, 65, 35, 8, 0},
    {722, DlgKind::ComboBox, "", 50, 64, 70, 60, CBS_DROPDOWNLIST | WS_TABSTOP},
    {724, DlgKind::Static, "低通频率", 10, 80, 110, 10, 0},
    {725, DlgKind::TrackBar, "", 10, 91, 77, 12, TBS_NOTICKS},
    {730, DlgKind::Edit, "", 90, 91, 30, 12, ES_NUMBER | ES_AUTOHSCROLL},
    {726, DlgKind::Static, "低通类型", 10, 111, 35, 8, 0},
    {727, DlgKind::ComboBox, "", 50, 110, 70, 60, CBS_DROPDOWNLIST | WS_TABSTOP},
    {728, DlgKind::Static, "低通斜率", 10, 126, 35, 8, 0},
    {729, DlgKind::ComboBox, "", 50, 125, 70, 60, CBS_DROPDOWNLIST | WS_TABSTOP},
    {739, DlgKind::PushButton, "高通", 130, 3, 40, 14, 0},
    {900, DlgKind::Edit, "", 130, 30, 30, 12, 0}, // a box of another section
};
const DlgTemplate XOVER_TEMPLATE = {200, 150, "", "Arial", 9, XOVER_ITEMS};
// Ids the page hosts as DoubleLabel; the tests read captions and values back from 716 and 724.
constexpr int DOUBLE_LABELS[] = {716, 724};

// Which output the page edits and with whom it shares its changes.
struct SHost
{
    int channel;
    // Link domain shared with the partner output; nullptr for a host that copies to nobody.
    const SLinkDomain *link;
    // Graph band of the high-pass handle; the low-pass handle is the next band, as the tests check
    // with hpBand + 1.
    int hpBand;
};
// CXoverPage's constructor takes only the model, so the host reaches it through this global. It
// must be set before CrossoverGroupTest::SetUp builds the page, as Run and the toggle test do.
SHost g_host;

class CXoverPage : public CPageDialog
{
public:
    explicit CXoverPage(CAudioData *model)
        : CPageDialog(model, DOUBLE_LABELS)
        , m_group(Context(), g_host.link)
    {
        AddCrossover(m_group);
        m_channel = g_host.channel;
    }

    void LoadChannel(int channel) override
    {
        m_channel = channel;
        // Captions are loaded before the values.
        m_group.LoadCaptions();
        m_group.Load();
    }

    CCrossoverGroup m_group;

protected:
    const DlgTemplate &Template() const override { return XOVER_TEMPLATE; }
    bool OnInitDialog() override
    {
        m_group.SetUp();
        return true;
    }
    // Unlike the click-only routing of other pages, every notification code is passed on and the
    // group picks the ones it handles.
    void OnCommand(int id, unsigned code) override { m_group.OnCommand(id, code); }
};

// The state of a section that the page reads and writes.
struct SSection
{
    // Nine values compared together by the defaulted ==, so one equality catches any stray change
    // to a section.
    int enable, family, slope, freq, gridIndex, freqChanged, enableChanged, slopeChanged,
        familyChanged;
    bool operator==(const SSection &) const = default;
};

SSection Read(const CFilter *s)
{
    return {s->GetXoverEnable(),        s->GetXoverFamily(),       s->GetXoverSlope(),
            s->GetXoverFreq(),          s->GetXoverGridIndex(),    s->GetXoverFreqChanged(),
            s->GetXoverEnableChanged(), s->GetXoverSlopeChanged(), s->GetXoverFamilyChanged()};
}

// Lets gtest print a section when an equality check fails.
std::ostream &operator<<(std::ostream &os, const SSection &s)
{
    return os << "{on " << s.enable << " family " << s.family << " slope " << s.slope << " freq "
              << s.freq << " grid " << s.gridIndex << " flags f" << s.freqChanged << " e"
              << s.enableChanged << " s" << s.slopeChanged << " fam" << s.familyChanged << "}";
}

QStringList Items(QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

class CrossoverGroupTest : public PageFixture<CXoverPage>
{
protected:
    CFilter *Hp(int out) const { return m_model->GetOutData(out)->GetCrossoverHp(); }
    CFilter *Lp(int out) const { return m_model->GetOutData(out)->GetCrossoverLp(); }

    /// The user's pick in the drop-down list.
    void Choose(int comboId, int item)
    {
        auto *combo = Item<QComboBox>(comboId);
        // Goes through the popup and Return as a user does, so the combo reports an activation;
        // setting its index directly would not.
        combo->showPopup();
        QAbstractItemView *view = combo->view();
        view->setCurrentIndex(view->model()->index(item, 0));
        QTest::keyClick(view, Qt::Key_Return);
    }

    void TypeFrequency(int editId, const QString &text, Qt::Key key)
    {
        auto *edit = Item<QLineEdit>(editId);
        edit->setFocus();
        // Everything is selected so the typed text replaces the box's content instead of adding to
        // it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, key);
    }
};

// The hosts of the group: the main output left joined with the right, the same apart, the sub.
struct SHostCase
{
    const char *name;
    SHost host;
    bool joined;
};
// Both main hosts edit output 0 with output 1 as partner and differ only in link group; the sub
// host, output 2, has no link domain.
const SHostCase HOSTS[] = {
    {"main joined", {0, &MAIN_OUT_LINK_DOMAIN, 10}, true},
    {"main apart", {0, &MAIN_OUT_LINK_DOMAIN, 10}, false},
    {"sub", {2, nullptr, 5}, false},
};

template <class F> void ForEachHost(F &&body)
{
    for (const SHostCase &c : HOSTS) {
        SCOPED_TRACE(c.name);
        g_host = c.host;
        body(c);
    }
}

// One fixture per host: each case builds its own page and model.
class CrossoverHostTest : public CrossoverGroupTest
{
protected:
    // Empty, so gtest's own SetUp and TearDown build nothing; Run builds and tears down one page
    // and model per host.
    void SetUp() override {}
    void TearDown() override {}

    template <class F> void Run(F &&body)
    {
        ForEachHost([&](const SHostCase &c) {
            CrossoverGroupTest::SetUp();
            // The same group number joins outputs 0 and 1; a different one keeps them apart.
            g_outLinkGroup[0] = 0;
            g_outLinkGroup[1] = c.joined ? 0 : 1;
            m_page->LoadChannel(c.host.channel);
            // Cleared after the load, so the checks see only the flags the body's actions set.
            m_model->SetAllChangedFlags(0);
            body(c);
            CrossoverGroupTest::TearDown();
        });
    }
};

TEST_F(CrossoverHostTest, SliderTypedTextAndDragReachTheSectionAndTheJoinedPartnerOnly)
{
    // {what the user does, frequency, high-pass (else low-pass)}
    struct SEdit
    {
        const char *name;
        std::function<void()> act;
        int freq;
        bool highPass;
    };
    // End on the high-pass slider reaches 20000 and a typed 5 is raised to 20. Escape still takes
    // 1000. Of eight nines only six are taken, and 999999 clamps to 20000.
    const SEdit edits[] = {
        {"slider key",
         [this] {
             auto *slider = Item<QWidget>(717);
             slider->setFocus();
             QTest::keyClick(slider, Qt::Key_End);
             QTest::keyClick(slider, Qt::Key_Return); // only moves the focus
         },
         20000, true},
        {"typed 5 Enter", [this] { TypeFrequency(718, "5", Qt::Key_Return); }, 20, true},
        {"typed 1000 Esc", [this] { TypeFrequency(730, "1000", Qt::Key_Escape); }, 1000, false},
        {"typed eight nines, six taken", [this] { TypeFrequency(730, "99999999", Qt::Key_Return); },
         20000, false},
    };
    for (const SEdit &e : edits) {
        SCOPED_TRACE(e.name);
        Run([&](const SHostCase &c) {
            const int out = c.host.channel;
            CFilter *own = e.highPass ? Hp(out) : Lp(out);
            // Read before the edit, for comparison with the partner afterwards.
            const SSection partnerBefore = Read(e.highPass ? Hp(1) : Lp(1));
            e.act();
            const SXoverIds &ids = XOVER_IDS[e.highPass ? 0 : 1];
            EXPECT_EQ(Read(own).freq, e.freq);
            EXPECT_EQ(Read(own).gridIndex, FindGridIndex(e.freq));
            EXPECT_EQ(Read(own).freqChanged, 1);
            EXPECT_EQ(Item<QAbstractSlider>(ids.slider)->value(), e.freq);
            EXPECT_EQ(Item<QLineEdit>(ids.edit)->text(), QString::number(e.freq));
            EXPECT_EQ(Item<DoubleLabel>(ids.label)->GetCaption(),
                      e.highPass ? QStringLiteral("高通：") : QStringLiteral("低通："));
            EXPECT_EQ(Item<DoubleLabel>(ids.label)->GetValue(), QString::number(e.freq) + "Hz");
            EXPECT_EQ(m_plot->GetSelectedBand(), c.host.hpBand + (e.highPass ? 0 : 1));
            EXPECT_EQ(QApplication::focusWidget(), m_page) << "Enter and Esc end on the page";
            const SSection partner = Read(e.highPass ? Hp(1) : Lp(1));
            if (c.joined) {
                EXPECT_EQ(partner.freq, e.freq);
                EXPECT_EQ(partner.freqChanged, 1);
                // A joined partner gets the frequency and its changed flag but keeps its own grid
                // index.
                EXPECT_EQ(partner.gridIndex, partnerBefore.gridIndex) << "grid index not copied";
            } else if (out != 1) {
                EXPECT_EQ(partner, partnerBefore);
            }
        });
    }
}

TEST_F(CrossoverHostTest, ANewFamilyStartsAtTwelveDbAndASlopeChoiceSwitchesTheSectionAndItsPartner)
{
    const QStringList sixDb = {"OFF", "6db", "12db", "18db", "24db"};
    const QStringList twelveDb = {"OFF", "12db", "24db"};
    Run([&](const SHostCase &c) {
        const int out = c.host.channel;
        // Butterworth at 24 dB, then Linkwitz-Riley: the list shrinks and starts at 12 dB.
        Choose(720, XOVER_BUTTERWORTH);
        Choose(722, 4);
        EXPECT_EQ(Read(Hp(out)).slope, 3);
        Hp(1)->SetXoverEnable(0); // the partner's enable is not part of a family change
        m_model->SetAllChangedFlags(0);
        Choose(720, XOVER_LINKWITZ_RILEY);
        EXPECT_EQ(Items(Item<QComboBox>(722)), twelveDb);
        EXPECT_EQ(Item<QComboBox>(722)->currentIndex(), 1);
        const SSection own = Read(Hp(out));
        EXPECT_EQ(own.enable, 1);
        EXPECT_EQ(own.enableChanged, 0);
        EXPECT_EQ(own.family, XOVER_LINKWITZ_RILEY);
        EXPECT_EQ(own.slope, 0);
        EXPECT_EQ(own.slopeChanged, 1);
        EXPECT_EQ(own.familyChanged, 1);
        if (c.joined) {
            const SSection partner = Read(Hp(1));
            EXPECT_EQ(partner.family, XOVER_LINKWITZ_RILEY);
            EXPECT_EQ(partner.slope, 0);
            EXPECT_EQ(partner.enable, 0) << "the enable is not copied on a family change";
        }

        // The family it already has: nothing, not even the slope.
        m_model->SetAllChangedFlags(0);
        Choose(720, XOVER_LINKWITZ_RILEY);
        EXPECT_EQ(Read(Hp(out)).slopeChanged, 0);

        // "OFF", then another family: on again at 12 dB per octave.
        Choose(729, 0);
        EXPECT_EQ(Read(Lp(out)).enable, 0);
        EXPECT_EQ(Read(Lp(out)).enableChanged, 1);
        if (c.joined) {
            EXPECT_EQ(Read(Lp(1)).enable, 0);
        }
        // The new family's six-dB list opens on item 2 (12db) with slope 1, and the section that
        // was OFF is enabled again.
        Choose(727, XOVER_BESSEL + 1);
        EXPECT_EQ(Items(Item<QComboBox>(729)), sixDb);
        EXPECT_EQ(Item<QComboBox>(729)->currentIndex(), 2);
        EXPECT_EQ(Read(Lp(out)).enable, 1);
        EXPECT_EQ(Read(Lp(out)).slope, 1);

        // A slope item switches the partner on and sets its slope.
        Choose(729, 0);
        Choose(729, 3);
        EXPECT_EQ(Read(Lp(out)).slope, 2);
        if (c.joined) {
            EXPECT_EQ(Read(Lp(1)).enable, 1);
            EXPECT_EQ(Read(Lp(1)).slope, 2);
        }
        // The slope edits leave the low-pass handle selected on the graph.
        EXPECT_EQ(m_plot->GetSelectedBand(), c.host.hpBand + 1);
    });
}

TEST_F(CrossoverHostTest, GraphDragMovesOnlyItsHalfAndTheJoinedPartner)
{
    Run([&](const SHostCase &c) {
        const int out = c.host.channel;
        const SSection hpBefore = Read(Hp(out));
        // What the graph leaves behind after a drag of the low-pass handle.
        Lp(out)->SetXoverFreq(3150);
        m_page->m_group.UpdateFromPlot(c.host.hpBand + 1);
        EXPECT_EQ(Item<QAbstractSlider>(725)->value(), 3150);
        EXPECT_EQ(Item<QLineEdit>(730)->text(), "3150");
        EXPECT_EQ(Item<DoubleLabel>(724)->GetValue(), "3150Hz");
        EXPECT_EQ(Read(Hp(out)), hpBefore);
        EXPECT_EQ(Read(Lp(1)).freq == 3150, c.joined || out == 1);
        // hpBand - 1 is an EQ band, which the group ignores.
        m_page->m_group.UpdateFromPlot(c.host.hpBand - 1); // an EQ band: not ours
        EXPECT_EQ(Read(Hp(out)), hpBefore);
    });
}

TEST_F(CrossoverHostTest, LoadShowsTheSectionsAndKeepsAPendingFrequency)
{
    Run([&](const SHostCase &c) {
        const int out = c.host.channel;
        // With g_language 1 the captions and family names are the English strings checked below.
        // High-pass slope 1 under Linkwitz-Riley shows as 24db, item 2 of OFF, 12db, 24db. The
        // disabled low-pass shows OFF whatever its slope.
        g_language = 1;
        Hp(out)->SetXoverFamily(XOVER_LINKWITZ_RILEY);
        Hp(out)->SetXoverSlope(1);
        Hp(out)->SetXoverEnable(1);
        Hp(out)->SetXoverFreq(80);
        Lp(out)->SetXoverFamily(XOVER_BUTTERWORTH);
        Lp(out)->SetXoverSlope(7); // no item for it
        Lp(out)->SetXoverEnable(0);
        Lp(out)->SetXoverFreq(12000);
        m_model->SetAllChangedFlags(0);
        Hp(out)->SetXoverFreqChanged(1); // a drag not yet sent

        m_page->LoadChannel(out);
        EXPECT_EQ(Item<QComboBox>(720)->currentText(), "Linkwitz-Riley");
        EXPECT_EQ(Items(Item<QComboBox>(727)),
                  QStringList({"BeSSeL", "butterworth", "Linkwitz-Riley"}));
        EXPECT_EQ(Item<QComboBox>(722)->currentText(), "24db");
        EXPECT_EQ(Item<QComboBox>(729)->currentIndex(), 0) << "a disabled section shows OFF";
        EXPECT_EQ(Item<QLineEdit>(718)->text(), "80");
        EXPECT_EQ(Item<DoubleLabel>(724)->GetCaption(), "LP:");
        EXPECT_EQ(Item<DoubleLabel>(724)->GetValue(), "12000Hz");
        EXPECT_EQ(GetWindowText(GetDlgItem(m_page, 719)), "Type: ");
        EXPECT_EQ(GetWindowText(GetDlgItem(m_page, 728)), "slope:");
        EXPECT_FALSE(Item<QWidget>(IDC_XOVER_TOGGLE)->isVisible());
        EXPECT_EQ(m_page->m_group.HpActive(), 1);
        EXPECT_EQ(Read(Hp(out)).freqChanged, 1) << "the pending drag is still to be sent";
        EXPECT_EQ(Read(Lp(out)).freqChanged, 0);
        EXPECT_EQ(Read(Lp(1)).freqChanged, c.joined ? 1 : 0)
            << "a load copies the frequencies to the joined partner";

        // A slope the list has no item for: no selection, the section keeps it.
        Lp(out)->SetXoverEnable(1);
        m_page->LoadChannel(out);
        EXPECT_EQ(Item<QComboBox>(729)->currentIndex(), -1);
        EXPECT_EQ(Read(Lp(out)).slope, 7);
    });
}

TEST_F(CrossoverHostTest, ToggleBeforeTheFirstLoadSwitchesTheGroupsAndCopiesNothing)
{
    // Runs on the joined main host without LoadChannel, so the controls show their set-up defaults
    // and the toggle is still visible.
    g_host = HOSTS[0].host;
    CrossoverGroupTest::SetUp();
    g_outLinkGroup[1] = g_outLinkGroup[0];
    EXPECT_EQ(Item<QComboBox>(720)->currentText(), "贝塞尔");
    EXPECT_EQ(Item<QLineEdit>(730)->text(), "20000");
    auto *toggle = Item<CMFCButton>(IDC_XOVER_TOGGLE);
    EXPECT_EQ(toggle->GetFaceColor(), 0xEAD999u);
    ASSERT_TRUE(toggle->isVisible());
    Hp(0)->SetXoverEnable(1);
    m_model->SetAllChangedFlags(0);
    const SSection partner = Read(Hp(1));

    // The click turns the high-pass off and sets its changed flag. It disables the high-pass
    // controls, enables the low-pass ones and selects band 11 (hpBand 10 plus one). The joined
    // partner stays unchanged.
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_EQ(m_page->m_group.HpActive(), 0);
    EXPECT_EQ(toggle->text(), "低通");
    for (int id : {716, 717, 718, 719, 720, 721, 722})
        EXPECT_FALSE(Item<QWidget>(id)->isEnabled()) << id;
    for (int id : {724, 725, 730, 726, 727, 728, 729})
        EXPECT_TRUE(Item<QWidget>(id)->isEnabled()) << id;
    EXPECT_EQ(Item<QComboBox>(722)->currentIndex(), 0);
    EXPECT_EQ(Read(Hp(0)).enable, 0);
    EXPECT_EQ(Read(Hp(0)).enableChanged, 1);
    EXPECT_EQ(Read(Hp(1)), partner);
    EXPECT_EQ(m_plot->GetSelectedBand(), 11);

    // A second click gives the high-pass its controls back and selects band 10.
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_EQ(toggle->text(), "高通");
    EXPECT_TRUE(Item<QWidget>(717)->isEnabled());
    EXPECT_FALSE(Item<QWidget>(725)->isEnabled());
    EXPECT_EQ(m_plot->GetSelectedBand(), 10);
    CrossoverGroupTest::TearDown();
}

TEST(TypedCrossoverFrequency, LeadingDigitsSaturateAndClamp)
{
    // Empty or non-digit text gives the minimum, 20, and only leading digits count, so 250Hz is
    // 250. Anything above 20000 gives 20000, even a twenty-digit value too large for any built-in
    // integer type.
    const std::pair<const char *, int> cases[] = {
        {"", 20},         {"abc", 20},       {"5", 20},
        {"1000", 1000},   {"250Hz", 250},    {"20000", 20000},
        {"20001", 20000}, {"999999", 20000}, {"99999999999999999999", 20000},
    };
    for (const auto &[text, hz] : cases)
        EXPECT_EQ(ParseTypedXoverFrequency(QString::fromUtf8(text)), hz) << text;
}

} // namespace
