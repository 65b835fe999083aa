#pragma once

// The crossover controls of an output page: a high-pass half and its low-pass twin, each a
// frequency slider with its label and typed edit, a family combo and a slope combo, plus the
// high-pass/low-pass toggle that only shows until the first load. The two halves run the same
// code, parameterised by their kind; on the main outputs every change is copied to the linked
// partner output.

#include "pages/pagecontext.h"

#include <functional>

class CAudioData;
class CAudioOutData;
class CFilter;
class QString;
class QWidget;
struct DlgItem;
struct SLinkDomain;

enum class XoverKind { HighPass = 0, LowPass = 1 };

// Control ids of one half; the same in every output template.
struct SXoverIds
{
    int label;
    int slider;
    int edit;
    int familyCaption;
    int familyCombo;
    int slopeCaption;
    int slopeCombo;
};

inline constexpr SXoverIds XOVER_IDS[2] = {
    {716, 717, 718, 719, 720, 721, 722}, // high-pass
    {724, 725, 730, 726, 727, 728, 729}, // low-pass
};
inline constexpr int IDC_XOVER_TOGGLE = 739;

/// Typed crossover frequency: the leading decimal digits (none gives 0), saturated above
/// 20000 so that no length of text overflows, then clamped to the slider's 20..20000.
int ParseTypedXoverFrequency(const QString &text);

/// The plain frequency edits 718 and 730 (digits only, at most six, right-aligned); nullptr
/// for every other item, which keeps the page's own control.
QWidget *CreateXoverControl(const DlgItem &item, QWidget *parent);

// Slope combo item <-> section state: item 0 "OFF" is a disabled section; item k > 0 is an
// enabled section with slope index k - 1.
class CCrossoverGroup
{
public:
    /// context: the page of an output; link: the partners of the page's output, or nullptr.
    CCrossoverGroup(const SPageContext &context, const SLinkDomain *link);

    /// Creation: ranges and defaults, Chinese family items, slope lists, toggle face.
    void SetUp();
    /// Load, first step: captions and family items in the current language.
    void LoadCaptions();
    /// Load, last step: both halves from their sections, then the toggle hidden.
    void Load();
    /// Both halves from their sections again (after a link copied the partner's in).
    void ReloadSections();

    /// The value routine of a half: label, edit and section from the slider position. A user
    /// change (apply) marks the frequency for sending; a load keeps the mark as it was.
    void Apply(XoverKind kind, bool apply);
    /// Label and edit from the slider position only.
    void Show(XoverKind kind);

    /// WM_HSCROLL of a crossover slider; false for any other control.
    bool OnHScroll(QWidget *scrollBar);
    /// WM_COMMAND of the combos and the toggle; false for any other id.
    bool OnCommand(int id, unsigned code);
    /// Enter or Esc: commits the typed frequency when focus is one of the two edits.
    void OnEnterOrEscape(QWidget *focus);
    /// A crossover handle was dragged on the graph; band is the channel's band number.
    void UpdateFromPlot(int band);

    int HpActive() const { return m_hpActive; }

private:
    CAudioOutData *Channel() const;
    CFilter *Section(XoverKind kind) const;
    int Band(XoverKind kind) const;
    void SelectBand(XoverKind kind) const;
    void FillSlopeList(XoverKind kind, int family);
    void LoadHalf(XoverKind kind);
    void OnFamilyChanged(XoverKind kind);
    void OnSlopeChanged(XoverKind kind);
    void OnToggle();

    void LinkEnable(XoverKind kind) const;
    void LinkFreq(XoverKind kind) const;
    void LinkSlope(XoverKind kind) const;
    void LinkFamily(XoverKind kind) const;
    template <class F> void ForEachPartnerSection(XoverKind kind, F &&copy) const;

    SPageContext m_context;
    const SLinkDomain *m_link;
    int m_hpActive = 1;
};
