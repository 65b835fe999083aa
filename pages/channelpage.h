#pragma once

// What the main window asks of a channel page. Every page implements LoadChannel; the
// others belong to the pages that have the matching controls and do nothing elsewhere.

class QWidget;

class CChannelPage
{
public:
    virtual ~CChannelPage() = default;

    /// The page's window, a child of the main window.
    virtual QWidget *Window() = 0;

    /// Binds the page to a model channel, reloads every control and caption in the current
    /// language and points the main window's EQ graph at the channel's EQ.
    virtual void LoadChannel(int channel) = 0;

    /// After a drag on the graph: copy the dragged band's (or crossover's) new values into
    /// the page's controls. The main window passes any index the graph reports.
    virtual void UpdateBandFromPlot(int /*band*/) {}
    virtual void UpdateCrossoverFromPlot(int /*index*/) {}
    virtual void UpdateEchoBandFromPlot(int /*band*/) {}
    virtual void UpdateEchoCrossoverFromPlot(int /*index*/) {}
    virtual void UpdateReverbBandFromPlot(int /*band*/) {}
    virtual void UpdateReverbCrossoverFromPlot(int /*index*/) {}

    /// Music page: check the source radio the processor reports (0..9).
    virtual void SetInputSource(int /*source*/) {}
    /// Effect page: show the effect switch from the model's effect volume.
    virtual void UpdateEffectSwitch() {}
    /// Effect page: 0 after the user last worked an echo control, 1 after a reverb control.
    virtual int CurEffect() const { return 0; }
    /// Microphone and main-output pages: select the link combo's entry by index, without
    /// running the page's link handler.
    virtual void SelectLinkEntry(int /*index*/) {}
};
