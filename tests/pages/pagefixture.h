#pragma once

// A channel page as the main window holds it: created inside a host window at (5, 70) with
// the page area's size, the real model in its start-up state, the real EQ graph as g_eqPlot,
// the window shown and active so that focus and keys behave as on a desktop.

#include "controls/eqplot.h"
#include "controls/numedit.h"
#include "link/senddata.h"
#include "model/audioindata.h"
#include "pages/pageglobals.h"
#include "platform/dialogtemplate.h"
#include "tests/model/modelfixture.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

template <class TPage> class PageFixture : public ModelFixture
{
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        g_language = 0;
        g_connected = 0;
        m_host = std::make_unique<QDialog>();
        m_host->resize(1280, 400);
        m_plot = new CEQPlot(m_host.get());
        m_plot->setGeometry(5, 330, 756, 60);
        m_plot->AttachData(m_model.get());
        m_plot->InitPlot();
        g_eqPlot = m_plot;
        m_page = new TPage(m_model.get());
        m_page->Create(m_host.get());
        m_page->setGeometry(5, 70, 1260, 275);
        m_page->show();
        m_host->show();
        QApplication::setActiveWindow(m_host.get());
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        g_eqPlot = nullptr;
        m_host.reset();
    }

    template <class T = QWidget> T *Item(int id) const
    {
        return qobject_cast<T *>(GetDlgItem(m_page, id));
    }

    /// Every frame the change scan yields until it has nothing more, as hex text.
    std::vector<std::string> Frames()
    {
        std::vector<std::string> frames;
        for (int i = 0; i < 200; ++i) {
            const std::unique_ptr<CSendData> frame = m_model->BuildNextChangedFrame();
            const std::string hex = Hex(frame.get());
            if (hex == POLL)
                break;
            frames.push_back(hex);
        }
        return frames;
    }

    static std::string Hex(const CSendData *frame)
    {
        std::string text;
        static const char digits[] = "0123456789ABCDEF";
        for (int i = 0; frame != nullptr && i < frame->GetLength(); ++i) {
            const unsigned byte = frame->GetData()[i];
            if (!text.empty())
                text += ' ';
            text += digits[byte >> 4];
            text += digits[byte & 15];
        }
        return text;
    }

    /// Types text into a box and presses Tab (or Enter), as a user commits it.
    void Type(int boxId, const QString &text, Qt::Key commitKey = Qt::Key_Tab)
    {
        CNumEdit *box = Item<CNumEdit>(boxId);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, commitKey);
    }

    static constexpr const char *POLL = "A5 06 F9 03 06 08";

    std::unique_ptr<QDialog> m_host; // a dialog: Enter and Esc would end it
    CEQPlot *m_plot = nullptr;
    TPage *m_page = nullptr;
};

/// A frame of the processor's protocol with its checksum: the low 8 bits of the sum of every
/// byte after the start byte.
inline std::string FrameHex(std::vector<unsigned> body)
{
    std::vector<unsigned> bytes = {0xA5, unsigned(body.size() + 3)};
    bytes.insert(bytes.end(), body.begin(), body.end());
    unsigned sum = 0;
    for (std::size_t i = 1; i < bytes.size(); ++i)
        sum += bytes[i];
    bytes.push_back(sum & 0xFF);
    std::string text;
    static const char digits[] = "0123456789ABCDEF";
    for (unsigned byte : bytes) {
        if (!text.empty())
            text += ' ';
        text += digits[(byte >> 4) & 15];
        text += digits[byte & 15];
    }
    return text;
}

/// The write of one EQ band (block 0x0A): wire gain 10 x (index + 2320), Q 10 x index, the
/// type code 0, 6 or 7 for peaking, low shelf and high shelf.
inline std::string BandFrame(unsigned channelCode, int band, int gainIndex, int freq, int qIndex,
                             unsigned typeCode, unsigned enable = 1)
{
    const unsigned gain = unsigned((gainIndex + 2320) * 10);
    const unsigned q = unsigned(qIndex * 10);
    return FrameHex({0xF1, 0x0A, channelCode, 1, enable, unsigned(band + 1), gain & 0xFF, gain >> 8,
                     unsigned(freq) & 0xFF, unsigned(freq) >> 8, q & 0xFF, q >> 8, typeCode});
}

/// The compressor (block 0x29) and noise gate (block 0x12) of an input channel: threshold as
/// 110 - 10 x dB, ratio x 10, the gate levels as positive dB.
inline std::string DrcFrame(unsigned code, const CAudioInData *c)
{
    const unsigned attack = unsigned(c->GetCompAttack());
    const unsigned release = unsigned(c->GetCompRelease());
    const unsigned threshold = unsigned(110 - 10 * c->GetCompThreshold());
    const unsigned ratio = unsigned(10 * c->GetCompRatio());
    return FrameHex({0xF1, 0x29, code, unsigned(c->GetCompOn()), attack & 0xFF, attack >> 8,
                     release & 0xFF, release >> 8, threshold & 0xFF, threshold >> 8, ratio & 0xFF,
                     ratio >> 8, unsigned(c->GetCompKnee())});
}

inline std::string GateFrame(unsigned code, const CAudioInData *c)
{
    const unsigned hold = unsigned(c->GetGateHold());
    const unsigned attack = unsigned(c->GetGateAttack());
    const unsigned release = unsigned(c->GetGateRelease());
    return FrameHex({0xF1, 0x12, code, unsigned(c->GetGateOn() != 0), hold & 0xFF, hold >> 8,
                     attack & 0xFF, attack >> 8, release & 0xFF, release >> 8,
                     unsigned(-c->GetGateStartLevel()), unsigned(-c->GetGateEndLevel())});
}
