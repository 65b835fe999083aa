#pragma once

// Reader of the golden response fixture written by tests/tools/golden_response.py.

#include "testpaths.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct SGoldenLine
{
    std::vector<std::string> head; // the kind and its arguments
    std::vector<double> values;    // one value per grid point
};

// Number of words that head a line of each kind, the kind included.
inline int GoldenHeadWords(const std::string &kind)
{
    if (kind == "grid")
        return 1;
    if (kind == "hp" || kind == "lp" || kind == "peak96")
        return 4;
    return 5; // eq, shelf96
}

inline double GoldenNumber(const std::string &word)
{
    double value = 0.0;
    std::from_chars(word.data(), word.data() + word.size(), value);
    return value;
}

inline std::vector<SGoldenLine> ReadGolden()
{
    std::vector<SGoldenLine> lines;
    std::ifstream in(LUMO_FIXTURES_DIR "/response_golden.txt");
    std::string text;
    while (std::getline(in, text)) {
        if (text.empty() || text[0] == '#')
            continue;
        std::istringstream words(text);
        SGoldenLine line;
        std::string word;
        words >> word;
        line.head.push_back(word);
        for (int i = 1; i < GoldenHeadWords(line.head[0]) && words >> word; ++i)
            line.head.push_back(word);
        while (words >> word)
            line.values.push_back(GoldenNumber(word));
        lines.push_back(std::move(line));
    }
    return lines;
}
