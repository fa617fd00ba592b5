// Reading what the program's window shows as a player reads it: a box of a
// picture cropped, made dark ink on white whatever its colours, scaled up and
// given to Debian's tesseract (Spanish data), its answer turned to the
// texts' code page (Windows-1252, as the test's own literals are). A text is
// shown when tesseract reads it within an edit distance of one:
//
//     const SShot shot = driver.Shot();
//     std::string read;
//     EXPECT_TRUE(ShowsText(shot, BoxOf(*report.Find("btn_salir")), "Salir", 1, &read)) << read;
//
// A box holds one line unless told otherwise; a box of several lines is read
// as a block (SReadOptions::m_bBlock) and the text may stand anywhere in it.
#pragma once

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "app/AppRunSupport.h"
#include "app/ScreenDriver.h"

namespace qvapp {

// A box of the window in pixels.
struct SBox
{
    int x = 0, y = 0, width = 0, height = 0;
};

// An element's box as the program reports it, grown by a margin on each side.
inline SBox BoxOf(const SReportedElement& e, int margin = 0)
{
    return SBox{e.x - margin, e.y - margin, e.width + 2 * margin, e.height + 2 * margin};
}

struct SReadOptions
{
    // How many times larger the box is given to tesseract: small captions read best near 30 pixels high.
    int m_iScale = 4;
    // Several lines (tesseract's block mode) instead of one.
    bool m_bBlock = false;
    // Tesseract's page mode when it is not the line's (7) or the block's (6): 10 for a single character.
    int m_iPageMode = 0;
    // The only characters tesseract may read, when set (tessedit_char_whitelist); a text of digits alone is
    // read as digits.
    std::string m_sCharset;
    // Tesseract's language data: Spanish, the game's; a number it misses is read again with the English data,
    // whose model reads small bold figures better.
    std::string m_sLanguage = "spa";
    // White figures on a dark plate (a shirt's number, a rating's badge): the ink is how light a pixel is (its
    // lowest channel), not how far it is from the box's most common colour, which bold figures may outnumber.
    bool m_bWhiteInk = false;
};

// Whether tesseract and its Spanish data are installed (tools/setup.sh installs both).
inline bool CanReadText()
{
    static const bool s_bCan = [] {
        FILE* p = popen("tesseract --list-langs 2>/dev/null", "r");
        if (!p)
            return false;
        std::string out;
        char buffer[256];
        while (size_t n = fread(buffer, 1, sizeof(buffer), p))
            out.append(buffer, n);
        return pclose(p) == 0 && out.find("\nspa") != std::string::npos;
    }();
    return s_bCan;
}

// UTF-8 to Windows-1252; a character the code page lacks becomes '?'.
inline std::string ToCodePage(std::string_view utf8)
{
    static const uint32_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                       0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    std::string out;
    for (size_t i = 0; i < utf8.size();)
    {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        uint32_t cp = length == 1 ? c : c & (0x7Fu >> length);
        for (int k = 1; k < length && i + size_t(k) < utf8.size(); ++k)
            cp = cp << 6 | (static_cast<unsigned char>(utf8[i + size_t(k)]) & 0x3Fu);
        i += size_t(length);
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        {
            out += static_cast<char>(cp);
            continue;
        }
        const uint32_t* found = std::find(std::begin(kHigh), std::end(kHigh), cp);
        out += found != std::end(kHigh) && cp != 0 ? static_cast<char>(0x80 + (found - kHigh)) : '?';
    }
    return out;
}

// The picture tesseract is given: the box's ink (how far each pixel is from the box's background, the
// colour most of it has) dark on white, scaled up smoothly, with a white margin.
inline std::vector<uint8_t> InkPicture(const SShot& shot, SBox box, const SReadOptions& options, int& width,
                                       int& height)
{
    box.width = std::min(box.width, shot.width - std::max(box.x, 0));
    box.height = std::min(box.height, shot.height - std::max(box.y, 0));
    box.x = std::max(box.x, 0);
    box.y = std::max(box.y, 0);
    width = height = 0;
    if (box.width <= 0 || box.height <= 0)
        return {};
    auto at = [&](int x, int y, int c) { return int(shot.rgb[(size_t(y) * size_t(shot.width) + size_t(x)) * 3 + c]); };
    // The background: the colour most of the box has (a button's fill, a panel behind a label), each channel
    // taken to steps of 8.
    std::vector<int> counts(32 * 32 * 32, 0);
    int mostCount = 0, most = 0;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x)
        {
            const int key = (at(x, y, 0) >> 3) << 10 | (at(x, y, 1) >> 3) << 5 | (at(x, y, 2) >> 3);
            if (++counts[size_t(key)] > mostCount)
            {
                mostCount = counts[size_t(key)];
                most = key;
            }
        }
    const int background[3] = {((most >> 10) & 31) * 8 + 4, ((most >> 5) & 31) * 8 + 4, (most & 31) * 8 + 4};
    std::vector<float> ink(size_t(box.width) * size_t(box.height));
    float strongest = 1.0f;
    for (int y = 0; y < box.height; ++y)
        for (int x = 0; x < box.width; ++x)
        {
            int d = options.m_bWhiteInk ? 255 : 0;
            for (int c = 0; c < 3; ++c)
                d = options.m_bWhiteInk ? std::min(d, at(box.x + x, box.y + y, c))
                                        : std::max(d, std::abs(at(box.x + x, box.y + y, c) - background[c]));
            ink[size_t(y) * size_t(box.width) + size_t(x)] = float(d);
            strongest = std::max(strongest, float(d));
        }
    // Faint lines (a button's thin border, a separator) are no ink: a quarter of the strongest at least.
    for (float& v : ink)
        v = v < 0.25f * strongest ? 0.0f : v;
    // Neither is an edge along the box's sides (what lies beyond a box whose pixels were rounded): a row or
    // column within two pixels of a side that is mostly ink. A plate's figures fill it nearly to its sides:
    // there only a line along the whole side (a badge's border) is an edge.
    const int edgeTenths = options.m_bWhiteInk ? 9 : 6;
    auto clearLine = [&](bool row, int index) {
        const int length = row ? box.width : box.height;
        int inked = 0;
        for (int k = 0; k < length; ++k)
            inked += ink[row ? size_t(index) * size_t(box.width) + size_t(k)
                             : size_t(k) * size_t(box.width) + size_t(index)] > 0.0f;
        if (inked * 10 < length * edgeTenths)
            return;
        for (int k = 0; k < length; ++k)
            ink[row ? size_t(index) * size_t(box.width) + size_t(k) : size_t(k) * size_t(box.width) + size_t(index)] =
                0.0f;
    };
    for (int k = 0; k < 2; ++k)
    {
        if (k < box.height)
        {
            clearLine(true, k);
            clearLine(true, box.height - 1 - k);
        }
        if (k < box.width)
        {
            clearLine(false, k);
            clearLine(false, box.width - 1 - k);
        }
    }
    const int scale = options.m_iScale;
    const int margin = 8 * scale;
    width = box.width * scale + 2 * margin;
    height = box.height * scale + 2 * margin;
    std::vector<uint8_t> grey(size_t(width) * size_t(height), 255);
    for (int y = 0; y < box.height * scale; ++y)
        for (int x = 0; x < box.width * scale; ++x)
        {
            // Bilinear between the source pixels' centres.
            const float fx = std::clamp((float(x) + 0.5f) / float(scale) - 0.5f, 0.0f, float(box.width - 1));
            const float fy = std::clamp((float(y) + 0.5f) / float(scale) - 0.5f, 0.0f, float(box.height - 1));
            const int x0 = int(fx), y0 = int(fy);
            const int x1 = std::min(x0 + 1, box.width - 1), y1 = std::min(y0 + 1, box.height - 1);
            const float tx = fx - float(x0), ty = fy - float(y0);
            auto v = [&](int px, int py) { return ink[size_t(py) * size_t(box.width) + size_t(px)]; };
            const float value =
                (v(x0, y0) * (1 - tx) + v(x1, y0) * tx) * (1 - ty) + (v(x0, y1) * (1 - tx) + v(x1, y1) * tx) * ty;
            grey[size_t(y + margin) * size_t(width) + size_t(x + margin)] =
                uint8_t(255.0f - std::clamp(value / strongest, 0.0f, 1.0f) * 255.0f);
        }
    return grey;
}

// What tesseract reads in the box, in Windows-1252, without the spaces and line ends around it.
inline std::string ReadText(const SShot& shot, SBox box, const SReadOptions& options = {})
{
    int width = 0, height = 0;
    const std::vector<uint8_t> grey = InkPicture(shot, box, options, width, height);
    if (grey.empty() || !CanReadText())
        return {};
    char path[] = "/tmp/qv_ocr_XXXXXX.png";
    const int fd = mkstemps(path, 4);
    if (fd < 0)
        return {};
    close(fd);
    std::string text;
    if (stbi_write_png(path, width, height, 1, grey.data(), width))
    {
        // One thread: the pictures are small, and tesseract's threads only wait on each other on a busy machine.
        const std::string command =
            std::string("OMP_THREAD_LIMIT=1 tesseract '") + path + "' - -l " + options.m_sLanguage + " --psm " +
            std::to_string(options.m_iPageMode ? options.m_iPageMode
                           : options.m_bBlock  ? 6
                                               : 7) +
            (options.m_sCharset.empty() ? std::string() : " -c tessedit_char_whitelist=" + options.m_sCharset) +
            " 2>/dev/null";
        if (FILE* p = popen(command.c_str(), "r"))
        {
            char buffer[512];
            while (size_t n = fread(buffer, 1, sizeof(buffer), p))
                text.append(buffer, n);
            pclose(p);
        }
    }
    std::remove(path);
    text = ToCodePage(text);
    const size_t first = text.find_first_not_of(" \n\r\t\f");
    const size_t last = text.find_last_not_of(" \n\r\t\f");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// The fewest insertions, deletions and substitutions from one text to the other.
inline size_t EditDistance(std::string_view a, std::string_view b)
{
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i)
    {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j)
        {
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The fewest edits that make `wanted` out of some stretch of `text` (line ends count as spaces).
inline size_t DistanceWithin(std::string_view text, std::string_view wanted)
{
    std::string flat(text);
    std::replace(flat.begin(), flat.end(), '\n', ' ');
    // Sellers' variant: a match may start anywhere in the text at no cost.
    std::vector<size_t> column(wanted.size() + 1);
    for (size_t i = 0; i <= wanted.size(); ++i)
        column[i] = i;
    size_t best = column[wanted.size()];
    for (const char c : flat)
    {
        size_t diagonal = column[0];
        column[0] = 0;
        for (size_t i = 1; i <= wanted.size(); ++i)
        {
            const size_t left = column[i];
            column[i] = std::min({column[i] + 1, column[i - 1] + 1, diagonal + (wanted[i - 1] == c ? 0 : 1)});
            diagonal = left;
        }
        best = std::min(best, column[wanted.size()]);
    }
    return best;
}

// The text without its spaces and line ends: small type's word spacing is not read reliably ("0-3" for "0 - 3"),
// and a block's lines break where its box does.
inline std::string WithoutSpaces(std::string_view text)
{
    std::string out;
    for (const char c : text)
        if (c != ' ' && c != '\n')
            out += c;
    return out;
}

// Whether the box shows the text: a line read as it (within `maxDistance` edits, spaces aside), a block read
// with it in it. `read` gets what was read, for the failure's message.
inline bool ShowsText(const SShot& shot, SBox box, std::string_view wanted, size_t maxDistance = 1,
                      std::string* read = nullptr, const SReadOptions& options = {})
{
    const std::string want = WithoutSpaces(wanted);
    const auto readAs = [&](const SReadOptions& o) {
        const std::string text = WithoutSpaces(ReadText(shot, box, o));
        if (read)
            *read = text;
        return o.m_bBlock ? DistanceWithin(text, want) <= maxDistance : EditDistance(text, want) <= maxDistance;
    };
    // Tesseract's reading of small type changes with the size it is given (two close letters taken for one):
    // a text it misses is given again smaller and larger before it counts as not shown, a number in both
    // languages.
    SReadOptions given = options;
    if (given.m_sCharset.empty() && !want.empty() &&
        std::all_of(want.begin(), want.end(), [](char c) { return c >= '0' && c <= '9'; }))
        given.m_sCharset = "0123456789";
    std::vector<std::string> languages{options.m_sLanguage};
    if (given.m_sCharset == "0123456789" && options.m_sLanguage != "eng")
        languages.push_back("eng");
    bool shown = false;
    for (const std::string& language : languages)
        for (const int scale : {options.m_iScale, options.m_iScale - 1, options.m_iScale + 2})
            if (!shown && scale > 0)
            {
                SReadOptions other = given;
                other.m_sLanguage = language;
                other.m_iScale = scale;
                shown = readAs(other);
            }
    // A short line tesseract finds nothing in as a line may still read as one word.
    if (!options.m_bBlock && !options.m_iPageMode)
        for (const std::string& language : languages)
            if (!shown)
            {
                SReadOptions word = given;
                word.m_sLanguage = language;
                word.m_iPageMode = 8;
                shown = readAs(word);
            }
    // QV_OCR_KEEP=1: what tesseract was given for a text it did not read, kept next to the test binary.
    if (!shown && std::getenv("QV_OCR_KEEP"))
    {
        static int s_iKept = 0;
        int width = 0, height = 0;
        const std::vector<uint8_t> grey = InkPicture(shot, box, options, width, height);
        const std::string path = std::string(QV_TEST_BINARY_DIR) + "/ocr_unread_" + std::to_string(++s_iKept) + ".png";
        if (!grey.empty())
            stbi_write_png(path.c_str(), width, height, 1, grey.data(), width);
    }
    return shown;
}

} // namespace qvapp
