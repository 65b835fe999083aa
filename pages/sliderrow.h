#pragma once

// Labelled sliders and on/off switches of the pages, described as data: each row names its
// controls, range, caption, value text, model getter and setter and its copy to the linked
// partner; one table per page dispatches the page's WM_HSCROLL.

#include "pages/pagetexts.h"

#include <QString>

#include <deque>
#include <functional>

class CMFCButton;
class QWidget;

/// When a row's change is copied to the linked partner channel.
enum class LinkPolicy {
    Always,       // on every refresh, loads included
    WhenApplying, // only when the user moved the slider
    None,
};

// One labelled slider: a horizontal Slider and the DoubleLabel above it. The position is the
// parameter's value in the model's unit.
struct SSliderRow
{
    int sliderId = 0;
    int labelId = 0;
    int minimum = 0;
    int maximum = 0;
    int initial = 0;
    int tickFrequency = 0; // 0: none set
    const LangText *caption = nullptr;
    std::function<QString()> captionBuilder; // when the caption is composed at each refresh
    std::function<QString(int)> format;      // value text of a position
    std::function<int()> get;                // model value, for a load
    std::function<void(int)> set;            // model setter
    std::function<void()> link;              // copy to the linked partners
    LinkPolicy policy = LinkPolicy::None;
};

class CAudioData;

/// A row on one model-wide value, as an entry of a constant table: ids, range, caption,
/// value format, and the model's getter and setter. Such a row has no link copies.
struct SModelSliderRow
{
    int slider;
    int label;
    int minimum;
    int maximum;
    int tickFrequency; // 0: none set
    int initial;
    const LangText *caption;
    QString (*format)(int);
    int (*get)(CAudioData &);
    void (*set)(CAudioData &, int);
};

// The labelled sliders of one page, in the order the page added them; its OnHScroll.
class CSliderRowTable
{
public:
    /// Adds a row; the reference stays valid for the table's life.
    SSliderRow &Add(SSliderRow row);
    /// Adds the row of a table entry on `model`.
    SSliderRow &Add(const SModelSliderRow &entry, CAudioData *model);
    const SSliderRow *Find(int sliderId) const;

    /// WM_HSCROLL: the row of the scrolled slider applies its position; false for a
    /// control that is no row of the table. The notification code does not matter: every
    /// step of a drag and its end apply.
    bool OnHScroll(QWidget *page, QWidget *scrollBar) const;

private:
    std::deque<SSliderRow> m_rows;
};

/// The value routine of a row: caption and value text of the slider position into the label,
/// the setter when applying, then the copy by the row's policy. Nothing at all when the page
/// lacks the slider; only the texts are skipped when it lacks the label.
void ApplySliderRow(QWidget *page, const SSliderRow &row, bool apply);
/// Creation: range, tick frequency and initial position (no routine).
void SetUpSliderRow(QWidget *page, const SSliderRow &row);
/// Load: the model value as position, then the routine without applying.
void LoadSliderRow(QWidget *page, const SSliderRow &row);

/// Value texts of the rows; numbers are locale-independent.
QString FormatNumber(int value);
QString FormatWithUnit(int value, const char *unit);

// An on/off switch: a CMFCButton whose face (and, where it has them, caption) shows a model
// flag. A click sets the opposite of the model's flag, not of the button's look.
struct SSwitch
{
    int id = 0;
    std::function<int()> get;
    std::function<void(int)> set;
    std::function<void()> link;               // copy to the linked partners, may be empty
    const LangText *onText = &SWITCH_ON_TEXT; // nullptr: the caption is left alone
    const LangText *offText = &SWITCH_OFF_TEXT;
};

constexpr unsigned SWITCH_FACE_ON = 0xEAD999;
constexpr unsigned SWITCH_FACE_OFF = 0xF3F3F3;

/// Creation: the face colour drawn instead of the visual theme.
void SetUpSwitch(QWidget *page, int id, unsigned face = SWITCH_FACE_OFF);
/// Shows a state without touching the model.
void ShowSwitch(QWidget *page, const SSwitch &sw, int on);
/// The click: the opposite of the model's flag, shown, set and copied; returns it.
int ClickSwitch(QWidget *page, const SSwitch &sw);
