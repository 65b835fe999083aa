#pragma once

// The steps of the main window that its scene and file commands take besides the link's
// operations. The link half calls them too, as hooks the window implements.

class CWindowSteps
{
public:
    /// Makes the main dialog the active window again after the progress window showed.
    virtual void ActivateMainWindow() = 0;
    /// Scene combo 533 selects `entry` (scene entry + 1).
    virtual void SelectSceneEntry(int entry) = 0;
    /// Link combos 708 and 732 back to one channel per group, after InitLinkGroups.
    virtual void ResetLinkCombos() = 0;
    /// Shows the music tab.
    virtual void OnBnClickedMusicTab() = 0;

protected:
    ~CWindowSteps() = default;
};
