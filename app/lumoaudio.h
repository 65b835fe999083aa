#pragma once

// The application object: builds the process-wide tables and the objects that live for the
// whole run, then runs the main window.

#include <memory>

class CAudioData;
class CCommand;
class CSerialPort;

class CLumoAudioApp
{
public:
    CLumoAudioApp();
    ~CLumoAudioApp();

    /// Everything before the main window: the default EQ frequencies, the language set to
    /// Chinese, the parameter model with its factory scene, the serial port and the link
    /// object. Calling it again starts over with fresh objects.
    void InitObjects();
    /// Fills entries 0..77 of the Chinese and English parameter-label tables and copies the
    /// one of `language` (0 Chinese, anything else English) into the active table.
    static void BuildLabelTables(int language);
    /// The whole program: InitObjects, then the main window run modally; returns the exit
    /// code. SIGINT and SIGTERM cancel the prompts open above the main window, then close it
    /// as its close box does.
    int InitInstance();

    std::unique_ptr<CAudioData> m_pAudioData;
    std::unique_ptr<CSerialPort> m_pSerialPort;
    std::unique_ptr<CCommand> m_pCommand;
};

extern CLumoAudioApp theApp;
