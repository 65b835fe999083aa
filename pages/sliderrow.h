#pragma once

// Labelled sliders and on/off switches of the pages, described as data: each row names its
// controls, range, caption, value text and model getter and setter; bound to its page it also
// copies to the linked partners. One table per page dispatches the page's WM_HSCROLL.

#include "pages/linkdomain.h"
#include "pages/pagecontext.h"
#include "pages/pagetexts.h"
#include "platform/textfit.h"

#include <QString>

#include <deque>
#include <functional>

class CMFCButton;
class QWidget;

/// When a row's change is copied to the linked partner channels.
enum class LinkPolicy {
    Always,       // on every refresh, loads included
    WhenApplying, // only when the user moved the slider
};

class CAudioData;

// One labelled slider as an entry of a page's table: a horizontal Slider and the DoubleLabel
// above it, its range, caption, value text and the model value it edits. The position is the
// value in the model's unit; get and set reach it through the model and the page's channel now
// (a model-wide value ignores the channel).
struct SSliderRow
{
    int sliderId = 0;
    int labelId = 0;
    int minimum = 0;
    int maximum = 0;
    int initial = 0;
    int tickFrequency = 0; // 0: none set
    const LangText *caption = nullptr;
    // A caption that shows a channel's name, composed at each refresh.
    std::function<SNamedText()> captionBuilder = {};
    std::function<QString(int)> format = {}; // value text of a position
    int (*get)(CAudioData &model, int channel) = nullptr;
    void (*set)(CAudioData &model, int channel, int value) = nullptr;
};

// A row as a page's table holds it: the entry on the page's context, with its copy to the
// linked partners of the page's channel.
struct SBoundSliderRow : SSliderRow
{
    SPageContext context;
    const SLinkDomain *link = nullptr; // nullptr: nothing is copied
    LinkPolicy policy = LinkPolicy::Always;

    /// The model value, for a load.
    int Get() const { return get(*context.model, context.channel()); }
    void Set(int value) const { set(*context.model, context.channel(), value); }
    /// The page channel's value set on each linked partner through the setter; both are read
    /// anew at each copy.
    void CopyToPartners() const;
};

class CAudioInData;
class CAudioOutData;

/// The channel object of a model channel index (GetInData or GetOutData).
template <class TChannel> TChannel *ChannelOf(CAudioData &model, int channel);
template <> CAudioInData *ChannelOf<CAudioInData>(CAudioData &model, int channel);
template <> CAudioOutData *ChannelOf<CAudioOutData>(CAudioData &model, int channel);

/// A row's getter and setter on a value of the page's input or output channel.
template <class TChannel, auto Getter> int GetChannelValue(CAudioData &model, int channel)
{
    return (ChannelOf<TChannel>(model, channel)->*Getter)();
}
template <class TChannel, auto Setter>
void SetChannelValue(CAudioData &model, int channel, int value)
{
    (ChannelOf<TChannel>(model, channel)->*Setter)(value);
}

// The labelled sliders of one page, in the order the page added them; its OnHScroll.
class CSliderRowTable
{
public:
    /// Adds the row of an entry on the page's context; the reference stays valid for the
    /// table's life.
    const SBoundSliderRow &Add(const SSliderRow &row, const SPageContext &context,
                               const SLinkDomain *link = nullptr,
                               LinkPolicy policy = LinkPolicy::Always);
    const SBoundSliderRow *Find(int sliderId) const;

    /// WM_HSCROLL: the row of the scrolled slider applies its position; false for a
    /// control that is no row of the table. The notification code does not matter: every
    /// step of a drag and its end apply.
    bool OnHScroll(QWidget *scrollBar) const;

private:
    std::deque<SBoundSliderRow> m_rows;
};

/// The value routine of a row: caption and value text of the slider position into the label,
/// the setter when applying, then the copy by the row's policy. Nothing at all when the page
/// lacks the slider; only the texts are skipped when it lacks the label.
void ApplySliderRow(const SBoundSliderRow &row, bool apply);
/// Creation: range, tick frequency and initial position (no routine).
void SetUpSliderRow(const SBoundSliderRow &row);
/// Load: the model value as position, then the routine without applying.
void LoadSliderRow(const SBoundSliderRow &row);

/// Value texts of the rows; numbers are locale-independent.
QString FormatNumber(int value);
QString FormatWithUnit(int value, const char *unit);
QString FormatPercent(int value);
QString FormatMs(int value);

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

/// A switch on a flag of the page's channel, copied to each linked partner through the
/// partner's setter (nothing copied without a link); both channel objects are fetched anew at
/// each call.
template <class TChannel>
SSwitch ChannelSwitch(int id, const SPageContext &context, const SLinkDomain *link,
                      int (TChannel::*get)() const, void (TChannel::*set)(int))
{
    CAudioData *model = context.model;
    std::function<int()> channel = context.channel;
    SSwitch sw;
    sw.id = id;
    sw.get = [model, channel, get] { return (ChannelOf<TChannel>(*model, channel())->*get)(); };
    sw.set = [model, channel, set](int v) { (ChannelOf<TChannel>(*model, channel())->*set)(v); };
    if (link != nullptr) {
        sw.link = [model, channel, link, get, set] {
            const int own = channel();
            link->ForEachPartner(own, [&](int partner) {
                (ChannelOf<TChannel>(*model, partner)->*set)(
                    (ChannelOf<TChannel>(*model, own)->*get)());
            });
        };
    }
    return sw;
}

/// Creation: the face colour drawn instead of the visual theme.
void SetUpSwitch(QWidget *page, int id, unsigned face = SWITCH_FACE_OFF);
/// Shows a state without touching the model.
void ShowSwitch(QWidget *page, const SSwitch &sw, int on);
/// The click: the opposite of the model's flag, shown, set and copied; returns it.
int ClickSwitch(QWidget *page, const SSwitch &sw);
