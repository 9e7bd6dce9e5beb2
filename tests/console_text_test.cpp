// The console's text in-process, the console's own calls played by the test:
// UTF-8 shown as UTF-16, against Unicode's table of well-formed sequences on
// every sequence of up to three bytes, and the console's UTF-16 reads handed
// over as UTF-8.
#include "console_text.h"
#include "named_cases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using named_cases::PrintTo;

// Unicode's table of well-formed UTF-8 byte sequences: each row, a run of
// code points from `first` on, and the range each byte of theirs is in. The
// sequences of a row encode its code points in order.
struct Row {
    char32_t first;
    std::size_t length;
    unsigned char lowest[4];
    unsigned char highest[4];
};

constexpr Row well_formed[] = {
    {0x0000, 1, {0x00}, {0x7F}},
    {0x0080, 2, {0xC2, 0x80}, {0xDF, 0xBF}},
    {0x0800, 3, {0xE0, 0xA0, 0x80}, {0xE0, 0xBF, 0xBF}},
    {0x1000, 3, {0xE1, 0x80, 0x80}, {0xEC, 0xBF, 0xBF}},
    {0xD000, 3, {0xED, 0x80, 0x80}, {0xED, 0x9F, 0xBF}},
    {0xE000, 3, {0xEE, 0x80, 0x80}, {0xEF, 0xBF, 0xBF}},
    {0x10000, 4, {0xF0, 0x90, 0x80, 0x80}, {0xF0, 0xBF, 0xBF, 0xBF}},
    {0x40000, 4, {0xF1, 0x80, 0x80, 0x80}, {0xF3, 0xBF, 0xBF, 0xBF}},
    {0x100000, 4, {0xF4, 0x80, 0x80, 0x80}, {0xF4, 0x8F, 0xBF, 0xBF}},
};

constexpr char16_t replacement = 0xFFFD;

std::size_t values_of(const Row &row, std::size_t place)
{
    return std::size_t{row.highest[place]} - row.lowest[place] + 1;
}

void append_utf16(std::u16string &units, char32_t code_point)
{
    if (code_point < 0x10000) {
        units += static_cast<char16_t>(code_point);
        return;
    }
    units += static_cast<char16_t>(0xD7C0 + (code_point >> 10));
    units += static_cast<char16_t>(0xDC00 | (code_point & 0x3FF));
}

// What the console must show for `bytes`, by the table: a well-formed
// sequence as its code point, and each maximal subpart of one, the longest
// start of a row's sequence, as one U+FFFD; a byte that starts no row is one.
// Every line break is CR LF.
void expected_units(std::string_view bytes, std::u16string &units)
{
    units.clear();
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const Row *row = std::begin(well_formed);
        while (row != std::end(well_formed) && (first < row->lowest[0] || first > row->highest[0]))
            ++row;
        if (row == std::end(well_formed)) {
            units += replacement;
            ++at;
            continue;
        }
        std::size_t index = first - row->lowest[0];
        std::size_t matched = 1;
        for (; matched < row->length && at + matched < bytes.size(); ++matched) {
            const auto next = static_cast<unsigned char>(bytes[at + matched]);
            if (next < row->lowest[matched] || next > row->highest[matched])
                break;
            index = index * values_of(*row, matched) + (next - row->lowest[matched]);
        }
        at += matched;
        if (matched < row->length)
            units += replacement;
        else if (first == '\n')
            units += u"\r\n";
        else
            append_utf16(units, row->first + static_cast<char32_t>(index));
    }
}

// The UTF-8 of a code point, by the table: its place in its row, written
// with each byte's range as a digit.
std::string table_utf8(char32_t code_point)
{
    const Row *row = std::end(well_formed) - 1;
    while (code_point < row->first)
        --row;
    std::size_t index = code_point - row->first;
    std::string bytes(row->length, '\0');
    for (std::size_t place = row->length; place-- > 0;) {
        bytes[place] = static_cast<char>(row->lowest[place] + index % values_of(*row, place));
        index /= values_of(*row, place);
    }
    return bytes;
}

std::string hex(std::u16string_view units)
{
    std::string text;
    char unit[8];
    for (const char16_t next : units) {
        std::snprintf(unit, sizeof unit, " %04X", static_cast<unsigned>(next));
        text += unit;
    }
    return text;
}

std::string hex(std::string_view bytes)
{
    std::string text;
    char byte[4];
    for (const char next : bytes) {
        std::snprintf(byte, sizeof byte, " %02X", static_cast<unsigned char>(next));
        text += byte;
    }
    return text;
}

// What the console was shown, every write's units in order.
std::u16string shown;

bool show(int /*fd*/, std::span<const char16_t> units)
{
    shown.append(units.begin(), units.end());
    return true;
}

bool fail(int /*fd*/, std::span<const char16_t> /*units*/)
{
    return false;
}

// Writes cases to one decoder, 256 at a time in pieces of one to sixteen
// bytes, so that a write ends at every place in a case, and compares what
// the console shows with the table. Each block shown otherwise counts once,
// and names the first case in it shown otherwise.
class EveryCase {
  public:
    ~EveryCase() { EXPECT_EQ(wrong_blocks_, 0U); }

    void add(std::string_view bytes)
    {
        block_ += bytes;
        ends_.push_back(block_.size());
        if (ends_.size() == 256)
            write_block();
    }

    void write_block()
    {
        shown.clear();
        const std::string_view block(block_);
        for (std::size_t at = 0, piece = 0; at < block.size(); at += piece) {
            piece = 1 + writes_++ % 16;
            ASSERT_TRUE(write_console(out_, 0, block.substr(at, piece), show));
        }
        expected_units(block, expected_);
        if (shown != expected_ && ++wrong_blocks_ <= 10)
            name_first_wrong_case();
        block_.clear();
        ends_.clear();
    }

  private:
    void name_first_wrong_case()
    {
        std::size_t start = 0;
        std::size_t unit = 0;
        for (const std::size_t end : ends_) {
            const std::string_view bytes = std::string_view(block_).substr(start, end - start);
            expected_units(bytes, expected_);
            if (shown.compare(unit, expected_.size(), expected_) != 0) {
                ADD_FAILURE() << hex(bytes) << " shows" << hex(shown.substr(unit, expected_.size()))
                              << ", not" << hex(expected_);
                return;
            }
            unit += expected_.size();
            start = end;
        }
    }

    ConsoleOutput out_;
    std::string block_;
    std::vector<std::size_t> ends_;
    std::u16string expected_;
    std::size_t writes_ = 0;
    std::size_t wrong_blocks_ = 0;
};

// Each case is followed by an 'x', which ends whatever character the case
// left unfinished and leaves the decoder as new for the next case.
TEST(ConsoleWrite, ShowsEverySequenceOfUpToThreeBytesAsTheTableSays)
{
    EveryCase cases;
    std::string bytes;
    for (std::size_t length = 1; length <= 3; ++length) {
        bytes.assign(length + 1, 'x');
        for (std::uint32_t value = 0; value < std::uint32_t{1} << (8 * length); ++value) {
            for (std::size_t place = 0; place < length; ++place)
                bytes[place] = static_cast<char>(value >> (8 * (length - 1 - place)));
            cases.add(bytes);
        }
    }
    cases.write_block();
}

// Every first byte, with the edges of every byte range of the table and a
// byte inside each after it; and every second byte after each four-byte lead.
TEST(ConsoleWrite, ShowsASampleOfFourByteSequencesAsTheTableSays)
{
    constexpr unsigned char edges[]
        = {0x00, 0x0A, 0x41, 0x7F, 0x80, 0x81, 0x8F, 0x90, 0x9F, 0xA0, 0xA4, 0xBF,
           0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xF7, 0xFF};
    EveryCase cases;
    std::string bytes(5, 'x');
    const auto add
        = [&](unsigned first, unsigned second, unsigned char third, unsigned char fourth) {
              bytes[0] = static_cast<char>(first);
              bytes[1] = static_cast<char>(second);
              bytes[2] = static_cast<char>(third);
              bytes[3] = static_cast<char>(fourth);
              cases.add(bytes);
          };
    for (const unsigned char third : edges) {
        for (const unsigned char fourth : edges) {
            for (unsigned first = 0; first < 256; ++first) {
                for (const unsigned char second : edges)
                    add(first, second, third, fourth);
            }
            for (unsigned first = 0xF0; first <= 0xF4; ++first) {
                for (unsigned second = 0; second < 256; ++second)
                    add(first, second, third, fourth);
            }
        }
    }
    cases.write_block();
}

struct Shown {
    const char *name;
    std::vector<std::string> writes; // one write_console each
    std::u16string units;
};

class ConsoleShows : public testing::TestWithParam<Shown> {};

TEST_P(ConsoleShows, TheUnitsOfTheCharactersWritten)
{
    ConsoleOutput out;
    shown.clear();
    const std::vector<std::string> &writes = GetParam().writes;
    EXPECT_TRUE(std::all_of(writes.begin(), writes.end(), [&out](const std::string &bytes) {
        return write_console(out, 0, bytes, show);
    }));
    EXPECT_EQ(hex(shown), hex(GetParam().units));
}

const std::u16string three_replacements(3, replacement);
const std::u16string four_replacements(4, replacement);

INSTANTIATE_TEST_SUITE_P(
    Utf8, ConsoleShows,
    testing::Values(
        Shown{"Accents", {"Societ\xc3\xa0 \xe2\x82\xac \xc5\x91"}, u"Societ\u00e0 \u20ac \u0151"},
        Shown{"ThreeBytes", {"\xe0\xa4\x95"}, u"\u0915"},
        Shown{"EachPartOfACutSequence",
              {"a\xe0\x80\xaf"
               "b"},
              u"a" + three_replacements + u"b"},
        Shown{"PastTheFirst65536", {"\xf0\x90\x80\x80"}, u"\xd800\xdc00"},
        Shown{"LastCodePoint", {"\xf4\x8f\xbf\xbf"}, u"\xdbff\xdfff"},
        Shown{"LastBeforeTheSurrogates", {"\xed\x9f\xbf"}, u"\ud7ff"},
        // Only the byte after the lead has a range of its own.
        Shown{"ThirdByteAboveTheSecondsRange", {"\xed\x80\xbf"}, u"\ud03f"},
        Shown{"ThirdByteBelowTheSecondsRange", {"\xe0\xa0\x80"}, u"\u0800"},
        Shown{"FourthBytesBelowTheSecondsRange",
              {"\xf0\x90\x80\x80\xf0\x90\x8f\x80"},
              u"\xd800\xdc00\xd800\xdfc0"},
        Shown{"FourthBytesAboveTheSecondsRange",
              {"\xf4\x8f\xbf\xbf\xf4\x80\xbf\xbf"},
              u"\xdbff\xdfff\xdbc3\xdfff"},
        Shown{"LeadF5", {"\xf5\x80\x80\x80"}, four_replacements},
        Shown{"LeadF6", {"\xf6\x90\x80\x80"}, four_replacements},
        Shown{"LeadF7", {"\xf7\xbf\xbf\xbf"}, four_replacements},
        Shown{"SplitBetweenWrites", {"\xe2\x82", "\xac!"}, u"\u20ac!"},
        Shown{"SplitInThree", {"\xf0", "\x9f\x93", "\x96"}, u"\xd83d\xdcd6"},
        // The sequence cut short is shown where it was, before the line
        // break, right after the text before it.
        Shown{"LineBreakAfterTextAndACutSequence", {"ab\xe2\x82\nc"}, u"ab\ufffd\r\nc"},
        Shown{"LineBreakInTheNextWrite", {"ab\xe2\x82", "\nc"}, u"ab\ufffd\r\nc"},
        Shown{"LineBreaks", {"a\n\nb\r\n"}, u"a\r\n\r\nb\r\r\n"}),
    named_cases::by_name);

// More units than are shown at once, with a pair, a line break and a line
// break after a sequence cut short, the most units a byte makes, at every
// place around the end of each showing.
TEST(ConsoleWrite, ShowsALongWriteWhole)
{
    for (std::size_t before = 4080; before < 4100; ++before) {
        ConsoleOutput out;
        std::string bytes(before, 'a');
        std::u16string units(before, u'a');
        for (int i = 0; i < 3000; ++i) {
            bytes += "\xf0\x9f\x93\x96\xe2\x82\xac\n\xe2\x82\n";
            units += u"\xd83d\xdcd6\u20ac\r\n\ufffd\r\n";
        }
        shown.clear();
        ASSERT_TRUE(write_console(out, 0, bytes, show));
        EXPECT_TRUE(shown == units) << before << " bytes before";
    }
}

TEST(ConsoleWrite, FailsWhenTheConsoleFails)
{
    ConsoleOutput out;
    EXPECT_FALSE(write_console(out, 0, "a", fail));
    EXPECT_FALSE(write_console(out, 0, std::string(20000, 'a'), fail));
}

// The console's side of reading: what each of its reads gives, in order,
// then nothing, as when it fails; and how often it was asked.
std::vector<std::u16string> console_reads;
std::size_t reads_asked = 0;

std::size_t give_read(int /*fd*/, std::span<char16_t> units)
{
    if (reads_asked++ >= console_reads.size())
        return 0;
    const std::u16string &given = console_reads[reads_asked - 1];
    EXPECT_LE(given.size(), units.size()) << "no read is longer than asked";
    return static_cast<std::size_t>(
        std::copy_n(given.begin(), std::min(given.size(), units.size()), units.begin())
        - units.begin());
}

// Everything handed over, `room` bytes asked at a time, until the input ends.
std::string read_all(const std::vector<std::u16string> &reads, std::size_t room)
{
    console_reads = reads;
    reads_asked = 0;
    const auto in = std::make_unique<ConsoleInput>();
    std::string bytes;
    std::vector<char> chunk(room);
    while (const std::size_t got = read_console(*in, 0, chunk, give_read))
        bytes.append(chunk.data(), got);
    EXPECT_EQ(read_console(*in, 0, chunk, give_read), 0U) << "the input stays ended";
    return bytes;
}

struct Typed {
    const char *name;
    std::vector<std::u16string> reads; // what each read of the console gives
    std::string bytes;                 // handed over
    std::size_t reads_asked;           // of the console, until the input ended
};

class ConsoleReads : public testing::TestWithParam<Typed> {};

TEST_P(ConsoleReads, HandOverTheUtf8OfWhatWasTyped)
{
    for (const std::size_t room : {1U, 2U, 3U, 5U, 4096U, 65536U}) {
        EXPECT_EQ(hex(read_all(GetParam().reads, room)), hex(GetParam().bytes))
            << room << " bytes at a time";
        EXPECT_EQ(reads_asked, GetParam().reads_asked) << room << " bytes at a time";
    }
}

const std::string fffd = "\xef\xbf\xbd";
const std::string euro = "\xe2\x82\xac";
const std::string book = "\xf0\x9f\x93\x96";

std::string times(std::size_t count, const std::string &text)
{
    std::string repeated;
    for (std::size_t i = 0; i < count; ++i)
        repeated += text;
    return repeated;
}

INSTANTIATE_TEST_SUITE_P(
    Utf16, ConsoleReads,
    testing::Values(
        Typed{"Line",
              {u"Societ\u00e0 \u20ac \u0151\r\n"},
              "Societ\xc3\xa0 " + euro + " \xc5\x91\r\n",
              2},
        Typed{"Pair", {u"\xd83d\xdcd6\r\n"}, book + "\r\n", 2},
        Typed{"Edges",
              {std::u16string{0x00, 0x7f, 0x80, 0x7ff, 0x800, 0xd7ff, 0xe000, 0xfffd, 0xffff,
                              0xd800, 0xdc00, 0xdbff, 0xdfff}},
              std::string("\x00\x7f\xc2\x80\xdf\xbf\xe0\xa0\x80\xed\x9f\xbf\xee\x80\x80", 15)
                  + "\xef\xbf\xbd\xef\xbf\xbf\xf0\x90\x80\x80\xf4\x8f\xbf\xbf",
              2},
        Typed{"LongerThanARead",
              {std::u16string(console_read_units, u'a'), u"bc\r\n"},
              std::string(console_read_units, 'a') + "bc\r\n",
              3},
        Typed{"PairSplitBetweenReads",
              {std::u16string(console_read_units - 1, u'a') + u'\xd83d', u"\xdcd6z\r\n"},
              std::string(console_read_units - 1, 'a') + book + "z\r\n",
              3},
        Typed{"ThreeByteCharacters",
              {std::u16string(2800, u'\u20ac') + u"\r\n"},
              times(2800, euro) + "\r\n",
              2},
        Typed{"AWholeReadOfThreeByteCharacters",
              {std::u16string(console_read_units, u'\u20ac'), u"\r\n"},
              times(console_read_units, euro) + "\r\n",
              3},
        // The most a read can make: a surrogate held from the read before,
        // alone, then three bytes a unit.
        Typed{"HeldSurrogateThenAWholeRead",
              {u"a\xd83d", std::u16string(console_read_units, u'\u20ac'), u"\r\n"},
              "a" + fffd + times(console_read_units, euro) + "\r\n",
              4},
        Typed{"AReadOfAHighSurrogateAlone", {u"\xd83d", u"\xdcd6\r\n"}, book + "\r\n", 3},
        Typed{"LoneLowSurrogate",
              {u"a\xdc00"
               u"b\r\n"},
              "a" + fffd + "b\r\n",
              2},
        Typed{"HighSurrogateBeforeAnotherCharacter", {u"\xd83dx", u"\xd83d"}, fffd + "x" + fffd, 3},
        Typed{"HighSurrogateBeforeAPair", {u"\xd83d\xd83d\xdcd6"}, fffd + book, 2},
        Typed{"CtrlZEndsTheInputAfterWhatCameBeforeIt",
              {u"ab\x1a"
               u"cd\r\n",
               u"ef\r\n"},
              "ab",
              1},
        Typed{"CtrlZOnALineOfItsOwn", {u"ab\r\n", u"\x1a\r\n", u"cd\r\n"}, "ab\r\n", 2},
        Typed{"LoneHighSurrogateBeforeCtrlZ", {u"a\xd83d\x1a\r\n", u"cd\r\n"}, "a" + fffd, 1},
        Typed{"HighSurrogateThenCtrlZInTheNextRead", {u"a\xd83d", u"\x1a\r\n"}, "a" + fffd, 2},
        Typed{"HighSurrogateThenTheConsoleFails", {u"a\xd83d"}, "a" + fffd, 2}),
    named_cases::by_name);

// Every scalar value but Ctrl-Z, typed alone, arrives as the table encodes
// it, and a surrogate alone as U+FFFD.
TEST(ConsoleRead, HandsOverEveryCodePointAsTheTableEncodesIt)
{
    const auto in = std::make_unique<ConsoleInput>();
    char into[8];
    std::size_t wrong = 0;
    for (char32_t code_point = 0; code_point <= 0x10FFFF; ++code_point) {
        if (code_point == 0x1A)
            continue;
        std::u16string typed;
        append_utf16(typed, code_point);
        // A high surrogate is held until the next read shows it is alone.
        console_reads = {typed, u"x"};
        reads_asked = 0;
        const std::size_t got = read_console(*in, 0, into, give_read);
        const std::string expected = code_point < 0xD800 || code_point > 0xDFFF
                                         ? table_utf8(code_point)
                                     : code_point < 0xDC00 ? fffd + "x"
                                                           : fffd;
        if (std::string_view(into, got) != expected && ++wrong <= 10)
            ADD_FAILURE() << "U+" << std::hex << static_cast<std::uint32_t>(code_point)
                          << " arrives as" << hex(std::string_view(into, got));
    }
    EXPECT_EQ(wrong, 0U);
}

} // namespace
