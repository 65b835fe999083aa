// lumo-hashcode: reads an access code or password from standard input and prints the
// config.ini line that stores it as a salted hash, for example
//   echo 123456 | lumo-hashcode factory   ->   FactoryCodeHash=pbkdf2-sha256$...
// The code is read from a terminal without echo and never printed.

#include "app/passwordhash.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include <termios.h>
#include <unistd.h>

namespace {

// Printed to standard error on every argument error, and the program then exits with code 2.
constexpr char USAGE[] = "usage: lumo-hashcode factory|admin|master [--iterations N]\n"
                         "Reads the code from standard input and prints its config.ini line:\n"
                         "  factory  the six-digit factory-settings access code\n"
                         "  admin    the administrator password, four pairs of hex digits\n"
                         "           (1A2B3C4D or 1A-2B-3C-4D; letter case counts)\n"
                         "  master   the master password, four pairs of hex digits\n";

// When standard input is a terminal whose settings can be read, echo is off for the one line and
// the saved settings come back after it. The prompt and the closing newline go to standard error,
// so standard output holds only the config.ini line.
std::string ReadSecretLine()
{
    termios saved{};
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        // TCSAFLUSH also drops any input typed before echo went off.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
        std::fputs("Code: ", stderr);
    }
    std::string line;
    std::getline(std::cin, line);
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fputs("\n", stderr);
    }
    // A line from a file with CRLF endings, such as "123456\r", becomes "123456" and so passes the
    // six-digit check.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

/// Four pairs of hex digits, with or without hyphens between them; false for anything else.
bool SplitPairs(const std::string &line, std::array<QString, 4> &pairs)
{
    std::string digits;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // A hyphen is skipped only in an 11-character line at index 2, 5 or 8, as in
        // "1A-2B-3C-4D". Elsewhere it fails as a non-hex character, so "1A-2B3C4D" (9 characters)
        // is refused.
        if (c == '-' && i % 3 == 2 && line.size() == 11)
            continue;
        if (!IsHexDigit(c))
            return false;
        digits += c;
    }
    // Exactly eight hex digits make four pairs; for example, "1A2B3C" is refused here.
    if (digits.size() != 8)
        return false;
    for (int i = 0; i < 4; ++i)
        pairs[std::size_t(i)] = QString::fromLatin1(digits.data() + 2 * i, 2);
    explicit_bzero(digits.data(), digits.size());
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Two forms are accepted: the kind alone, or the kind followed by "--iterations N".
    if (argc != 2 && argc != 4) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    const std::string kind = argv[1];
    int iterations = PASSWORD_HASH_ITERATIONS;
    if (argc == 4) {
        bool ok = false;
        // toInt reports failure for text that is not a whole number. The count must lie from 1 to
        // PASSWORD_HASH_MAX_ITERATIONS.
        iterations = QString::fromLocal8Bit(argv[3]).toInt(&ok);
        if (std::strcmp(argv[2], "--iterations") != 0 || !ok || iterations < 1
            || iterations > PASSWORD_HASH_MAX_ITERATIONS) {
            std::fputs(USAGE, stderr);
            return 2;
        }
    }
    const char *key = kind == "factory"  ? "FactoryCodeHash"
                      : kind == "admin"  ? "AdminPasswordHash"
                      : kind == "master" ? "MasterPasswordHash"
                                         : nullptr;
    if (!key) {
        std::fputs(USAGE, stderr);
        return 2;
    }

    std::string line = ReadSecretLine();
    QByteArray secret;
    bool valid = false;
    if (kind == "factory") {
        // Only six ASCII decimal digits pass, and their characters themselves are hashed.
        valid = line.size() == 6 && line.find_first_not_of("0123456789") == std::string::npos;
        if (valid)
            secret = QByteArray(line.data(), qsizetype(line.size()));
    } else {
        std::array<QString, 4> pairs;
        valid = SplitPairs(line, pairs);
        // The administrator secret is the pairs' text joined by JoinPasswordParts. The master
        // secret is one byte per pair read as hex, so "1A2B3C4D" gives 0x1A 0x2B 0x3C 0x4D.
        if (valid && kind == "admin") {
            secret = JoinPasswordParts(pairs);
        } else if (valid) {
            for (const QString &pair : pairs)
                secret.append(char(pair.toUInt(nullptr, 16)));
        }
        // The pairs are wiped whether or not the line was valid.
        for (QString &pair : pairs)
            WipeString(pair);
    }
    // The line is wiped before either exit path.
    explicit_bzero(line.data(), line.size());
    if (!valid) {
        std::fputs(kind == "factory" ? "lumo-hashcode: the code must be six decimal digits\n"
                                     : "lumo-hashcode: the password must be four pairs of hex "
                                       "digits\n",
                   stderr);
        return 1;
    }
    // Only the hash setting reaches standard output; the secret bytes are wiped first.
    const QString setting = MakePasswordHash(secret, iterations);
    WipeBytes(secret);
    std::printf("%s=%s\n", key, qPrintable(setting));
    return 0;
}
