/*
 * Checks the setting format pbkdf2-sha256$iterations$salt-hex$key-hex from both sides.
 * MakePasswordHash must reproduce fixed keys, and CheckPasswordHash must sort each setting and
 * secret into Match, Mismatch, NotConfigured or Malformed. JoinPasswordParts must keep letter case
 * and part boundaries, so the same characters split another way never give the same secret.
 * WipeBytes is checked against Qt's shared byte storage. The helper program named by LUMO_HASHCODE
 * is run as a child process, to show that the lines it prints are accepted by CheckPasswordHash
 * and that bad input is refused without being echoed.
 */
#include "app/passwordhash.h"

#include "testpaths.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <ostream>

// GoogleTest picks this overload to print QByteArray values in failure messages, so secrets and
// keys show as hex instead of raw bytes.
void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    *os << bytes.toHex().constData();
}

namespace {

// Salt 00..0f, 1000 iterations; the keys were computed by Python's hashlib.pbkdf2_hmac, a
// reference independent of Qt's digestor.
constexpr char SALT_HEX[] = "000102030405060708090a0b0c0d0e0f";
// The fields are scheme, iteration count, salt in hex and key in lower-case hex; the key is 52 +
// 12 = 64 hex digits, which is 32 bytes, the SHA-256 output size.
const QString CODE_384052 = QStringLiteral("pbkdf2-sha256$1000$000102030405060708090a0b0c0d0e0f$"
                                           "20f2ef619f3d72383d4a387658d9f2095a3845da3ee3228a9e1e"
                                           "77028fc774d2");
// The key for the four parts AB, cd, 12, 34 as JoinPasswordParts combines them, with the same salt
// and count as above.
const QString ADMIN_AB_CD_12_34 =
    QStringLiteral("pbkdf2-sha256$1000$000102030405060708090a0b0c0d0e0f$"
                   "64e1ec585fadb3f392913957939d74604c48afc6ef7d6fa1cac7742ecd19e3b4");

TEST(PasswordHash, MatchesAnIndependentPbkdf2Reference)
{
    // Passing the salt explicitly makes the result deterministic, so it can be compared character
    // for character with the reference setting.
    EXPECT_EQ(MakePasswordHash("384052", 1000, QByteArray::fromHex(SALT_HEX)), CODE_384052);
    EXPECT_EQ(CheckPasswordHash(CODE_384052, "384052"), PasswordCheck::Match);
    // Only the joined form is checked here; what bytes the join produces is left to the test of
    // case and boundaries.
    EXPECT_EQ(CheckPasswordHash(ADMIN_AB_CD_12_34, JoinPasswordParts({"AB", "cd", "12", "34"})),
              PasswordCheck::Match);
}

TEST(PasswordHash, ChecksSettingsAndSecrets)
{
    // section(u'$', 3) takes everything from the fourth field on, which is the key hex, so each
    // malformed case below differs from a valid setting in one field only.
    const QString key = CODE_384052.section(u'$', 3);
    // Each case gives the stored setting, the secret offered and the expected result. Blanks
    // around the setting are trimmed but the secret is not, so a trailing newline mismatches. An
    // empty or blank setting is NotConfigured rather than Malformed. The count must be plain
    // digits, above zero and not too large. 4294968296 is 2^32 + 1000, so a parser that wrapped at
    // 32 bits would read 1000 and wrongly accept it. The key must be lower-case hex of full
    // length.
    struct Case
    {
        const char *what;
        QString setting;
        QByteArray secret;
        PasswordCheck expected;
    } cases[] = {
        {"wrong code", CODE_384052, "384053", PasswordCheck::Mismatch},
        {"prefix of the code", CODE_384052, "38405", PasswordCheck::Mismatch},
        {"code with a newline", CODE_384052, "384052\n", PasswordCheck::Mismatch},
        {"blanks around the setting", "  " + CODE_384052 + "\t", "384052", PasswordCheck::Match},
        {"empty setting", "", "384052", PasswordCheck::NotConfigured},
        {"blank setting", "   ", "", PasswordCheck::NotConfigured},
        {"other scheme", "pbkdf2-sha1$1000$" + QString(SALT_HEX) + "$" + key, "384052",
         PasswordCheck::Malformed},
        {"three fields", "pbkdf2-sha256$1000$" + key, "384052", PasswordCheck::Malformed},
        {"five fields", CODE_384052 + "$00", "384052", PasswordCheck::Malformed},
        {"zero iterations", "pbkdf2-sha256$0$" + QString(SALT_HEX) + "$" + key, "384052",
         PasswordCheck::Malformed},
        {"negative iterations", "pbkdf2-sha256$-1000$" + QString(SALT_HEX) + "$" + key, "384052",
         PasswordCheck::Malformed},
        {"iterations with a sign", "pbkdf2-sha256$+1000$" + QString(SALT_HEX) + "$" + key, "384052",
         PasswordCheck::Malformed},
        {"too many iterations", "pbkdf2-sha256$99999999$" + QString(SALT_HEX) + "$" + key, "384052",
         PasswordCheck::Malformed},
        {"iterations beyond int", "pbkdf2-sha256$4294968296$" + QString(SALT_HEX) + "$" + key,
         "384052", PasswordCheck::Malformed},
        {"salt not hex", "pbkdf2-sha256$1000$zz0102$" + key, "384052", PasswordCheck::Malformed},
        {"empty salt", "pbkdf2-sha256$1000$$" + key, "384052", PasswordCheck::Malformed},
        {"odd salt", "pbkdf2-sha256$1000$001$" + key, "384052", PasswordCheck::Malformed},
        {"short key", CODE_384052.chopped(2), "384052", PasswordCheck::Malformed},
        {"upper-case key", CODE_384052.section(u'$', 0, 2) + "$" + key.toUpper(), "384052",
         PasswordCheck::Malformed},
        {"the code itself", "384052", "384052", PasswordCheck::Malformed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // SCOPED_TRACE adds the case name to any failure, because the loop runs every case inside
        // one test.
        EXPECT_EQ(CheckPasswordHash(c.setting, c.secret), c.expected);
    }
}

TEST(PasswordHash, FourPartPasswordKeepsCaseAndBoundaries)
{
    const QByteArray stored = JoinPasswordParts({"AB", "cd", "12", "34"});
    // Each entry has the stored characters with other case or other split points; both the joined
    // bytes and the check must differ from the stored ones.
    const std::array<QString, 4> others[] = {
        {"ab", "cd", "12", "34"},                           // other letter case
        {"AB", "CD", "12", "34"}, {"ABc", "d", "12", "34"}, // same characters, other split
        {"A", "Bcd", "12", "34"}, {"AB", "cd", "1234", ""}, {"ABcd1234", "", "", ""},
    };
    for (const auto &other : others) {
        SCOPED_TRACE(qPrintable(other[0] + '|' + other[1] + '|' + other[2] + '|' + other[3]));
        EXPECT_NE(JoinPasswordParts(other), stored);
        EXPECT_EQ(CheckPasswordHash(ADMIN_AB_CD_12_34, JoinPasswordParts(other)),
                  PasswordCheck::Mismatch);
    }
}

TEST(PasswordHash, NewSettingsHaveTheirOwnSalt)
{
    // Without a salt argument each call draws a fresh salt, so the two settings for the same code
    // differ but both match it.
    const QString a = MakePasswordHash("123456", 1000);
    const QString b = MakePasswordHash("123456", 1000);
    EXPECT_NE(a, b);
    // The salt field is 32 hex digits, that is 16 bytes.
    EXPECT_EQ(a.section(u'$', 2, 2).size(), 32);
    EXPECT_EQ(CheckPasswordHash(a, "123456"), PasswordCheck::Match);
    EXPECT_EQ(CheckPasswordHash(b, "123456"), PasswordCheck::Match);
    // The plain code must not appear anywhere in the setting it produced.
    EXPECT_FALSE(a.contains("123456"));
}

TEST(PasswordHash, WipeLeavesAnotherHoldersBytesAlone)
{
    // Built by concatenation so ours owns a buffer; theirs then shares it through Qt's implicit
    // sharing, and the test passes only if wiping ours leaves that shared buffer reading ABCD.
    QByteArray ours = QByteArray("AB") + "CD";
    const QByteArray theirs = ours;
    WipeBytes(ours);
    EXPECT_TRUE(ours.isEmpty());
    EXPECT_EQ(theirs, "ABCD");
}

// The command that prints a setting line, run as a user would, the code on standard input.
struct CommandRun
{
    // Starts at -1; RunHashCommand fills all three fields from the finished process.
    int exitCode = -1;
    QString out;
    QString err;
};

CommandRun RunHashCommand(const QStringList &args, const QByteArray &input)
{
    QProcess process;
    process.start(QStringLiteral(LUMO_HASHCODE), args);
    process.write(input);
    // Closing the write channel gives the child end of file on standard input, so a program
    // reading to the end can finish instead of waiting out the timeout.
    process.closeWriteChannel();
    // Waits up to 30 seconds; a timeout fails the expectation, and the result is then built from
    // whatever the process produced.
    EXPECT_TRUE(process.waitForFinished(30000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

TEST(PasswordHashCommand, PrintsASettingThatAcceptsTheCode)
{
    struct Case
    {
        const char *kind;
        QByteArray input;
        const char *key;
        QByteArray accepted;
        QByteArray refused;
    } cases[] = {
        {"factory", "123456\n", "FactoryCodeHash", "123456", "123457"},
        {"admin", "1A-2b-3C-4D\n", "AdminPasswordHash", JoinPasswordParts({"1A", "2b", "3C", "4D"}),
         JoinPasswordParts({"1A", "2B", "3C", "4D"})},
        {"admin", "1A2b3C4D", "AdminPasswordHash", JoinPasswordParts({"1A", "2b", "3C", "4D"}),
         JoinPasswordParts({"1A2b", "3C", "4D", ""})},
        {"master", "0a-0B-ff-00\r\n", "MasterPasswordHash", QByteArray::fromHex("0a0bff00"),
         QByteArray::fromHex("0a0bff01")},
    };
    // Admin codes are accepted with or without dashes and must keep their case. Master codes are
    // four hex pairs decoded to bytes, in either case and with CRLF allowed. Each refused secret
    // differs from the accepted one by one value, one letter's case or one split point.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.input.toStdString());
        const CommandRun run = RunHashCommand({c.kind, "--iterations", "1000"}, c.input);
        ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
        ASSERT_TRUE(run.out.endsWith(u'\n'));
        const QString line = run.out.trimmed();
        ASSERT_TRUE(line.startsWith(QString(c.key) + "=pbkdf2-sha256$1000$")) << qPrintable(line);
        // section(u'=', 1) keeps everything after the first '=', which is the whole setting, since
        // the setting itself contains no '='.
        const QString setting = line.section(u'=', 1);
        EXPECT_EQ(CheckPasswordHash(setting, c.accepted), PasswordCheck::Match);
        EXPECT_EQ(CheckPasswordHash(setting, c.refused), PasswordCheck::Mismatch);
    }
}

TEST(PasswordHashCommand, RefusesBadInputWithoutEchoingIt)
{
    // Exit code 1 marks a code of the wrong shape for its kind; 2 marks bad arguments: an unknown
    // or missing kind, a zero count or an unknown option.
    struct Case
    {
        QStringList args;
        QByteArray input;
        int exitCode;
    } cases[] = {
        {{"factory"}, "12345\n", 1},
        {{"factory"}, "1234567\n", 1},
        {{"factory"}, "12a456\n", 1},
        {{"factory"}, "", 1},
        {{"admin"}, "1A-2B-3C\n", 1},
        {{"admin"}, "1A-2B-3C-4G\n", 1},
        {{"admin"}, "1A--2B3C4D\n", 1},
        {{"master"}, "1A2B3C4D5E\n", 1},
        {{"other"}, "123456\n", 2},
        {{}, "123456\n", 2},
        {{"factory", "--iterations", "0"}, "123456\n", 2},
        {{"factory", "--rounds", "1000"}, "123456\n", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.args.join(' ') + " <" + c.input));
        const CommandRun run = RunHashCommand(c.args, c.input);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(run.out.isEmpty());
        // Empty input is skipped because every string contains the empty string, so the check
        // would always fail.
        if (!c.input.trimmed().isEmpty()) {
            EXPECT_FALSE(run.err.contains(QString::fromLatin1(c.input.trimmed())));
        }
    }
}

} // namespace
