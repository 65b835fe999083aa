// Saves through QSaveFile on real files: what stands in the saved file's place decides whether
// it is replaced, when the save begins and again when it ends.

#include "platform/savefile.h"

#include "tests/support/specialfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Fixture that gives each test its own temporary directory, with helpers that build files, links
// and pipes inside it by name.
class SaveFileTest : public ::testing::Test
{
public:
    // If the temporary directory could not be made, the test stops here, before any helper builds
    // a path inside it.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString Path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }

    void Link(const char *target, const char *name) const
    {
        // symlink stores the target exactly as given, so a bare target such as "middle" resolves
        // beside the link, inside the temporary directory.
        ASSERT_EQ(::symlink(target, QFile::encodeName(Path(name)).constData()), 0) << name;
    }

    void Pipe(const char *name) const
    {
        ASSERT_EQ(::mkfifo(QFile::encodeName(Path(name)).constData(), 0600), 0) << name;
    }

    void Write(const char *name, const QByteArray &bytes) const
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QByteArray Read(const char *name) const
    {
        QFile file(Path(name));
        // A file that cannot be opened reads as empty, so a missing file and an empty one look
        // alike to the checks.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QStringList Entries() const
    {
        // QDir::System lists pipes and dangling links; without it, a pipe or broken link left
        // behind would go unseen and the "nothing left behind" check could not catch it.
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    }

protected:
    QTemporaryDir m_dir;
};

// QSaveFile replaces the file at the end of a chain of links, and would put a regular file in
// place of whatever is there.
TEST_F(SaveFileTest, OnlyARegularFileOrANewOneIsReplaced)
{
    // Each case builds what stands at "saved" before the save. It says whether SaveWholeFile must
    // succeed, and which name then holds the new bytes.
    const struct
    {
        const char *name;
        void (*make)(const SaveFileTest &test);
        bool saved;
        const char *written; // where the bytes land when saved
    } cases[] = {
        {"a new file", [](const SaveFileTest &) {}, true, "saved"},
        {"a link to a link to a regular file",
         [](const SaveFileTest &t) {
             t.Write("target", "old");
             t.Link("middle", "saved");
             t.Link("target", "middle");
         },
         true, "target"},
        {"a link to a file not made yet", [](const SaveFileTest &t) { t.Link("target", "saved"); },
         true, "target"},
        {"a pipe", [](const SaveFileTest &t) { t.Pipe("saved"); }, false, nullptr},
        {"a link to a link to a pipe",
         [](const SaveFileTest &t) {
             t.Pipe("target");
             t.Link("middle", "saved");
             t.Link("target", "middle");
         },
         false, nullptr},
        {"a loop of links",
         [](const SaveFileTest &t) {
             t.Link("middle", "saved");
             t.Link("saved", "middle");
         },
         false, nullptr},
    };
    // Every name a case may create; each one's state is taken before the save and compared after
    // it.
    const char *const names[] = {"saved", "middle", "target"};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the directory between cases, since an entry left by one case would change what
        // the next one builds.
        for (const QString &name : Entries())
            ASSERT_TRUE(QFile::remove(m_dir.filePath(name)));
        c.make(*this);
        std::vector<SNodeState> before;
        for (const char *name : names)
            before.push_back(NodeState(Path(name)));
        const QStringList entries = Entries();

        EXPECT_EQ(SaveWholeFile(Path("saved"), "new"), c.saved);
        if (c.saved) {
            EXPECT_TRUE(QFileInfo(Path(c.written)).isFile());
            EXPECT_EQ(Read(c.written), "new");
        } else {
            EXPECT_EQ(Entries(), entries) << "nothing made, nothing left behind";
        }
        // A link stays as it was, and so does anything not saved over.
        for (std::size_t i = 0; i < std::size(names); ++i) {
            // After a refused save, every name must be unchanged. After a save, only links are
            // checked, because the file a link leads to is meant to be replaced.
            if (!c.saved || before[i].type == S_IFLNK) {
                EXPECT_EQ(NodeState(Path(names[i])), before[i]) << names[i];
            }
        }
    }
}

TEST_F(SaveFileTest, APipePutInTheFilesPlaceWhileItIsWrittenIsLeftThere)
{
    Write("saved", "old");
    QSaveFile file(Path("saved"));
    ASSERT_TRUE(OpenSaveFile(file));
    ASSERT_EQ(file.write("new"), 3);
    // Swaps a pipe in for the file while the save is still open, so the commit must judge what
    // stands there when it ends, not what stood there when it began.
    ASSERT_TRUE(QFile::remove(Path("saved")));
    Pipe("saved");
    const SNodeState pipe = NodeState(Path("saved"));
    EXPECT_FALSE(CommitSaveFile(file));
    EXPECT_EQ(NodeState(Path("saved")), pipe);
}

} // namespace
