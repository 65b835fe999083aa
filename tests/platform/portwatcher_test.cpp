// The port watcher against real nodes: files in a temporary folder stand for the ports, so a
// chmod, a touch or a chown keeps the node and a file renamed over another makes it anew.

#include "platform/portwatcher.h"

#include "tests/support/nodechanges.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

/// Records the port notices it is sent, as "+name" for an arrival and "-name" for a removal.
class RecordingTarget : public QObject, public MessageTarget
{
public:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        const auto *port = reinterpret_cast<const DEV_BROADCAST_PORT *>(lParam);
        if (msg == WM_DEVICECHANGE && port->dbch_devicetype == DBT_DEVTYP_PORT)
            notices.push_back((QLatin1String(wParam == DBT_DEVICEARRIVAL ? "+" : "-")
                               + QFileInfo(port->dbcp_name).fileName())
                                  .toStdString());
        return 0;
    }
    std::vector<std::string> notices;
};

using Notices = std::vector<std::string>;

class PortWatcherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        Create(QStringLiteral("ttyA"));
        Create(QStringLiteral("ttyB"));
        m_watcher.Start(60000); // the test looks itself
    }

    QString Port(const QString &name) const { return m_dir.filePath(name); }
    QByteArray Path(const char *name) const { return QFile::encodeName(Port(QLatin1String(name))); }

    void Create(const QString &name)
    {
        QFile file(Port(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    /// One look of the watcher, and the notices it posted.
    Notices Look()
    {
        m_target.notices.clear();
        m_watcher.OnCheckPorts();
        QCoreApplication::processEvents();
        return m_target.notices;
    }

    /// Runs `change` on the node at `name` until its status change time has moved: the
    /// kernel keeps that time at a clock tick's grain.
    template <typename Change> void ChangeNode(const char *name, Change change)
    {
        struct stat before = {};
        ASSERT_EQ(::stat(Path(name).constData(), &before), 0);
        for (int attempt = 0; attempt < 500; ++attempt) {
            ASSERT_EQ(change(Path(name).constData(), before), 0);
            struct stat after = {};
            ASSERT_EQ(::stat(Path(name).constData(), &after), 0);
            if (after.st_ctim.tv_sec != before.st_ctim.tv_sec
                || after.st_ctim.tv_nsec != before.st_ctim.tv_nsec)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        FAIL() << "the change time never moved";
    }
    void Touch(const char *name)
    {
        ChangeNode(name, [](const char *path, const struct stat &) {
            return ::utimensat(AT_FDCWD, path, nullptr, 0);
        });
    }

    QTemporaryDir m_dir;
    RecordingTarget m_target;
    PortWatcher m_watcher{&m_target,
                          [this] {
                              QStringList present;
                              for (const QString &name :
                                   QDir(m_dir.path()).entryList(QDir::Files, QDir::Name))
                                  if (!name.endsWith(QLatin1String(".new")))
                                      present.append(Port(name));
                              return present;
                          },
                          [this] {
                              return QStringList{m_dir.path(), Port(QStringLiteral("ttyA"))};
                          }};
};

TEST_F(PortWatcherTest, AChangeOfModeTimesOrOwnerKeepsTheNodeAndIsNoNews)
{
    for (const SNodeChange &c : NODE_CHANGES) {
        SCOPED_TRACE(c.name);
        ChangeNode("ttyA", c.change);
        EXPECT_EQ(Look(), Notices{});
    }
}

TEST_F(PortWatcherTest, ANodeMadeAnewUnderTheSameNameIsGoneAndBack)
{
    Create(QStringLiteral("ttyA.new"));
    ASSERT_EQ(::rename(Path("ttyA.new").constData(), Path("ttyA").constData()), 0);
    EXPECT_EQ(Look(), (Notices{"-ttyA", "+ttyA"}));
    EXPECT_EQ(Look(), Notices{});

    ASSERT_EQ(::unlink(Path("ttyA").constData()), 0);
    EXPECT_EQ(Look(), Notices{"-ttyA"});
    Create(QStringLiteral("ttyA"));
    EXPECT_EQ(Look(), Notices{"+ttyA"});
}

// A pseudo-terminal's number handed out again gives the same node by every identity; only its
// change time tells. That counts for the port just lost, once, and for no other.
TEST_F(PortWatcherTest, ForThePortJustLostANewChangeTimeIsANodeMadeAnew)
{
    m_watcher.SetLostPort(Port(QStringLiteral("ttyB")));
    Touch("ttyA");
    EXPECT_EQ(Look(), Notices{});

    m_watcher.SetLostPort(Port(QStringLiteral("ttyA")));
    Touch("ttyA");
    EXPECT_EQ(Look(), (Notices{"-ttyA", "+ttyA"}));
    Touch("ttyA");
    EXPECT_EQ(Look(), Notices{});
}

// Two ports refused in one listing are both marked: each has its look, whichever was marked
// first, and the mark of one that stays the same is dropped all the same.
TEST_F(PortWatcherTest, EveryMarkedPortHasItsLook)
{
    m_watcher.SetLostPort(Port(QStringLiteral("ttyA")));
    m_watcher.SetLostPort(Port(QStringLiteral("ttyB")));
    Touch("ttyA");
    EXPECT_EQ(Look(), (Notices{"-ttyA", "+ttyA"}));
    Touch("ttyA");
    Touch("ttyB");
    EXPECT_EQ(Look(), Notices{});

    m_watcher.SetLostPort(Port(QStringLiteral("ttyB")));
    m_watcher.SetLostPort(Port(QStringLiteral("ttyA")));
    Touch("ttyA");
    Touch("ttyB");
    EXPECT_EQ(Look(), (Notices{"-ttyA", "-ttyB", "+ttyA", "+ttyB"}));
}

// A port opened again needs no look of its own: an empty mark drops every mark.
TEST_F(PortWatcherTest, AnEmptyMarkDropsEveryMark)
{
    m_watcher.SetLostPort(Port(QStringLiteral("ttyA")));
    m_watcher.SetLostPort(Port(QStringLiteral("ttyB")));
    m_watcher.SetLostPort(QString());
    Touch("ttyA");
    Touch("ttyB");
    EXPECT_EQ(Look(), Notices{});
}

// The watcher looked after the node came back but before the port was reported lost: the next
// look still finds the node changed since it was last reported.
TEST_F(PortWatcherTest, APortLostAfterTheLookThatSawItsNodeChangeIsStillNews)
{
    Touch("ttyA");
    EXPECT_EQ(Look(), Notices{});
    m_watcher.SetLostPort(Port(QStringLiteral("ttyA")));
    EXPECT_EQ(Look(), (Notices{"-ttyA", "+ttyA"}));
}

// The mark lasts for the one look that SetLostPort forces: a node still the same then never
// went away, and a chmod, a touch or a chown of it later is no news.
TEST_F(PortWatcherTest, ALostPortWhoseNodeStaysTheSameForALookIsMarkedNoLonger)
{
    m_watcher.SetLostPort(Port(QStringLiteral("ttyA")));
    EXPECT_EQ(Look(), Notices{});
    for (const SNodeChange &c : NODE_CHANGES) {
        SCOPED_TRACE(c.name);
        ChangeNode("ttyA", c.change);
        EXPECT_EQ(Look(), Notices{});
    }
}

TEST_F(PortWatcherTest, ALostPortThatCameBackAsANewArrivalIsMarkedNoLonger)
{
    m_watcher.SetLostPort(Port(QStringLiteral("ttyA")));
    ASSERT_EQ(::unlink(Path("ttyA").constData()), 0);
    EXPECT_EQ(Look(), Notices{"-ttyA"});
    Create(QStringLiteral("ttyA"));
    EXPECT_EQ(Look(), Notices{"+ttyA"});
    Touch("ttyA");
    EXPECT_EQ(Look(), Notices{});
}

} // namespace
