#pragma once

// The program's main window: the master volume strip, the channel tabs and their pages, the
// scene selector, the Connect button, the status fields, the one EQ graph and the menus of
// the current language. It is the target of every private window message of the program.

#include "app/config.h"
#include "link/v6dialoglink.h"
#include "model/channeltab.h"
#include "model/mastervolume.h"
#include "pages/channelpage.h"
#include "platform/messages.h"

#include <QDialog>
#include <QHash>
#include <QIcon>
#include <QRect>
#include <QTranslator>

#include <array>

class CAudioData;
class CComboBox;
class CCustomButton;
class CEQPlot;
class CXPButton;
class QLabel;
class QMenuBar;
class QPushButton;
class Slider;

// Control ids of the main window.
// The master strip: caption, fader and value label of strip s (MasterStrip) are 518 + 3s,
// 519 + 3s and 520 + 3s.
constexpr int IDC_MUSIC_CAPTION = 518;
constexpr int IDC_MUSIC_SLIDER = 519;
constexpr int IDC_MUSIC_VALUE = 520;
constexpr int StripCaptionId(int strip)
{
    return IDC_MUSIC_CAPTION + 3 * strip;
}
constexpr int StripSliderId(int strip)
{
    return IDC_MUSIC_SLIDER + 3 * strip;
}
constexpr int StripValueId(int strip)
{
    return IDC_MUSIC_VALUE + 3 * strip;
}
constexpr int IDC_SCENE_COMBO = 533;
constexpr int IDC_SAVE = 534;
constexpr int IDC_LOAD = 535;
constexpr int IDC_EQ_PLOT = 537;
constexpr int IDC_EQ_RESET = 538;
constexpr int IDC_EQ_BYPASS = 539;
constexpr int IDC_DSP_USAGE_CAPTION = 540;
constexpr int IDC_MEM_USAGE_CAPTION = 542;
constexpr int IDC_TAB_FIRST = 544; // + ChannelTab
constexpr int IDC_VERSION = 558;

/// True when the strip's fader holds a level 0..1000 in 0.1 dB instead of a step.
bool StripInLevelMode(int strip);

/// The window's outer size in pixels, frame included, whatever the template's size in dialog
/// units.
constexpr int MAIN_WINDOW_WIDTH = 1280;
constexpr int MAIN_WINDOW_HEIGHT = 726;
/// Where every page sits in the client area, in pixels.
constexpr int PAGE_X = 5;
constexpr int PAGE_Y = 70;
constexpr int PAGE_WIDTH = 1260;
constexpr int PAGE_HEIGHT = 275;

constexpr char PROGRAM_VERSION[] = "V2.2.S26.04";

/// The value label of a master strip: the step as a whole number, or in level mode the
/// level in dB, (position - 900) / 10, with one decimal.
QString MasterValueText(int position, bool levelMode);

/// Which page operation a drag on the EQ graph reaches, for plot id and band index.
enum class EqDragTarget {
    None,
    Band,
    Crossover,
    EchoBand,
    EchoCrossover,
    ReverbBand,
    ReverbCrossover,
};
struct SEqDragRoute
{
    ChannelTab tab = TAB_MUSIC;
    EqDragTarget target = EqDragTarget::None;
};
SEqDragRoute RouteEqDrag(int plotId, int band);

/// The window half of the main dialog; the link half it derives from runs the connection and
/// calls the window-side steps below.
class CV6Dialog : public QDialog, public MessageTarget, public CV6DialogLink
{
    Q_OBJECT

public:
    /// The program's model, serial port and link object (theApp's) must exist already.
    explicit CV6Dialog(QWidget *parent = nullptr);
    ~CV6Dialog() override;

    /// Initialises the window and runs it modally; returns IDOK (Exit) or IDCANCEL (close
    /// box, or the program told to stop).
    int DoModal();
    /// The window's start-up, in its fixed order. Run once, before the window is shown.
    bool OnInitDialog();
    void CreatePages();

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnCommand(int id);

    void SetLanguage(int language);
    void OnLanguageChinese() { SetLanguage(UI_LANG_CHINESE); }
    void OnLanguageEnglish() { SetLanguage(UI_LANG_ENGLISH); }
    void OnLanguageThai() { SetLanguage(UI_LANG_THAI); }
    void OnLanguageVietnamese() { SetLanguage(UI_LANG_VIETNAMESE); }
    void OnLanguageIndonesian() { SetLanguage(UI_LANG_INDONESIAN); }
    void OnExit();

    // Commands of the auxiliary dialogs (v6dialog_dialogs.cpp).
    void OnVolumeLimit();
    void OnChangePassword();
    void OnFactoryPermission();
    void OnChangeEffectName();
    /// A double click on the tab of `tab` renames its channel in the current language.
    void OnRenameChannel(int tab);
    /// Renames the window title in the current language.
    void OnRenameTitle();

    /// Sets the Save button from the scene the selector shows and the factory-settings
    /// permission. Every place that changes either calls this.
    void UpdateSaveButton() override;

    // Refresh of one master strip's value label; with `apply`, the position goes to the
    // model as well.
    void ApplyMusicVolume(int apply) override;
    void ApplyMic1Volume(int apply) override;
    void ApplyMic2Volume(int apply) override;
    void ApplyEffectVolume(int apply) override;
    void ApplyDirectVolume(int apply) override;
    /// A user moved a master trackbar (any notification: drag, page, keys, end of drag).
    void OnHScroll(int controlId);
    LRESULT OnEffectVolumeChanged(WPARAM wParam, LPARAM lParam);

    void OnBnClickedMusicTab() override { SelectTab(TAB_MUSIC); }
    void OnBnClickedMic1Tab() { SelectTab(TAB_MIC1); }
    void OnBnClickedMic2Tab() { SelectTab(TAB_MIC2); }
    void OnBnClickedEffectTab() { SelectTab(TAB_EFFECT); }
    void OnBnClickedMainOut1Tab() { SelectTab(TAB_MAIN_OUT1); }
    void OnBnClickedMainOut2Tab() { SelectTab(TAB_MAIN_OUT2); }
    void OnBnClickedBassOutTab() { SelectTab(TAB_BASS_OUT); }
    void OnBnClickedOtgTab() { SelectTab(TAB_OTG); }
    LRESULT OnEqPointDragged(WPARAM wParam, LPARAM lParam);

    // Scene commands (v6dialog_scenes.cpp), EQ reset and bypass (v6dialog_eq.cpp) and the
    // File menu's commands (v6dialog_files.cpp).
    void OnCbnSelchangeSceneCombo();
    void OnBnClickedSave();
    void OnBnClickedLoad() override;
    void OnResetFactory();
    void OnDspUpdate();
    void OnBnClickedEqReset();
    void OnBnClickedEqBypass();
    LRESULT OnResetInputEq(WPARAM tab, LPARAM lParam);
    LRESULT OnResetOutputEq(WPARAM tab, LPARAM lParam);
    LRESULT OnBypassInputEq(WPARAM tab, LPARAM state);
    LRESULT OnBypassOutputEq(WPARAM tab, LPARAM state);
    // The batches carry the model's values; the state arguments are not read.
    void SendInputEqResetBatch(int tab);
    void SendInputEqBypassBatch(int tab, int state);
    void SendOutputEqResetBatch(int tab);
    void SendOutputEqBypassBatch(int tab, int state);
    void SendEchoEqResetBatch(int unused);
    void SendEchoEqBypassBatch(int unused, int state);
    void SendReverbEqResetBatch(int unused);
    void SendReverbEqBypassBatch(int unused, int state);
    void OnSingleImport();
    void OnSingleExport();
    void OnImportAll();
    void OnExportAll();
    LRESULT OnAllScenesRead(WPARAM wParam, LPARAM lParam);

    int CurTab() const { return m_curTab; }
    CChannelPage *Page(ChannelTab tab) const { return m_pages[tab]; }
    CEQPlot *EqPlot() const { return m_eqPlot; }
    QMenuBar *MenuBar() const { return m_menuBar; }
    Slider *MasterSlider(int strip) const { return m_sliders[strip]; }

    // Window-side steps of the link half.
    void EnableMainWindow(bool enable) override;
    void ActivateMainWindow() override;
    void SetConnectButtonColor(COLORREF color) override;
    void SetMasterSliderRange(int strip, int maximum) override;
    void SetMasterSliderPos(int strip, int position) override;
    void SetStatusLabel(int labelId, const QString &text) override;
    void ShowStatusLabel(int labelId, bool show) override;
    void SelectSceneEntry(int entry) override;
    void ResetLinkCombos() override;
    void ShowMusicSource(int source) override;
    void OnLinkNotice(ELinkNotice notice, std::uint16_t sceneMask) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void CreateControls();
    /// Sizes the client so that the window, frame included, is MAIN_WINDOW_WIDTH x
    /// MAIN_WINDOW_HEIGHT, and the client no taller than the menu and the template.
    void FitToWindowSize();
    void SetupMasterSliders();
    void SetupTabs();
    void BuildMenuBar(int language);
    /// Shows a caption of the window: widened into the free room beside it, then fitted into
    /// what it has: a button's text on one line (FitLine), a static's by FitCaptionStatic.
    void SetFittedText(QWidget *control, const QString &text);
    /// Puts Qt's own texts into the language, where the system ships them.
    void InstallQtTranslation(int language);
    void SelectTab(int tab);
    /// True for a control of one of the channel pages.
    bool InPage(const QWidget *widget) const;
    void ApplyStripVolume(int strip, int apply);
    void SetStripModelVolume(int strip, int position);

    CEQPlot *m_eqPlot = nullptr;
    std::array<QLabel *, MASTER_STRIP_COUNT> m_sliderCaptions{};
    std::array<Slider *, MASTER_STRIP_COUNT> m_sliders{};
    std::array<QLabel *, MASTER_STRIP_COUNT> m_sliderValues{};
    std::array<CXPButton *, CHANNEL_TAB_COUNT> m_tabs{};
    CComboBox *m_comboScene = nullptr;
    QPushButton *m_btnSave = nullptr;
    QPushButton *m_btnLoad = nullptr;
    CCustomButton *m_btnConnect = nullptr;
    QPushButton *m_btnEqReset = nullptr;
    QLabel *m_staticDspUsageCaption = nullptr;
    QLabel *m_staticMemUsageCaption = nullptr;
    QLabel *m_staticDspUsage = nullptr;
    QLabel *m_staticMemUsage = nullptr;
    QLabel *m_staticMcuVersion = nullptr;
    QLabel *m_staticVersion = nullptr;
    QMenuBar *m_menuBar = nullptr;
    int m_clientTop = 0; // the menu bar's height: client coordinates start below it

    int m_curTab = TAB_MUSIC;
    std::array<CChannelPage *, CHANNEL_TAB_COUNT> m_pages{}; // owned by this window
    QIcon m_hIcon;
    struct SCaption
    {
        QRect home;   // its place in the template
        QString text; // the whole text it shows, before any shortening
    };
    QHash<QWidget *, SCaption> m_captions; // the fitted captions
    QTranslator m_qtTranslator;            // Qt's own texts in the current language
};

/// The main window: set as the last step of its start-up, cleared when it goes. The reply
/// parser and the pages post through AfxGetMainWnd.
extern CV6Dialog *g_mainDialog;
