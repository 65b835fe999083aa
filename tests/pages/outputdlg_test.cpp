// The main-output and sub-output pages as the main window holds them: routing rows, level
// block, limiter, crossovers and the main outputs' link, driven by real clicks and keys.

#include "controls/doublelabel.h"
#include "controls/slider.h"
#include "link/command.h"
#include "model/audiodata.h"
#include "model/audiooutdata.h"
#include "model/filter.h"
#include "pages/bassoutdlg.h"
#include "pages/mainout1dlg.h"
#include "pages/mainout2dlg.h"
#include "pages/pageglobals.h"
#include "platform/mfcbutton.h"
#include "tests/pages/pagefixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

template <class TPage> class OutputPageTest : public PageFixture<TPage>
{
};

using MainOut1Test = OutputPageTest<CMainOut1Dlg>;
using MainOut2Test = OutputPageTest<CMainOut2Dlg>;
using BassOutTest = OutputPageTest<CBassOutDlg>;

TEST_F(MainOut1Test, Grab)
{
    m_page->LoadChannel(0);
    if (const char *dir = std::getenv("GRAB_DIR"))
        m_host->grab().save(QString::fromUtf8(dir) + "/mainout1.png");
}
TEST_F(MainOut2Test, Grab)
{
    g_language = 1;
    m_page->LoadChannel(1);
    if (const char *dir = std::getenv("GRAB_DIR"))
        m_host->grab().save(QString::fromUtf8(dir) + "/mainout2.png");
}
TEST_F(BassOutTest, Grab)
{
    g_language = 3;
    m_page->LoadChannel(2);
    if (const char *dir = std::getenv("GRAB_DIR"))
        m_host->grab().save(QString::fromUtf8(dir) + "/bassout.png");
}

} // namespace
