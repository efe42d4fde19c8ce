#include "charts/ChartFile.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "charts/NumberText.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"

namespace charts {
namespace {

constexpr int kFieldsPerRow = 3;
constexpr int kChartListHeadingLines = 3;  // created by, designed for, revision; the pass mark follows

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// A field as the field rule cuts it.
struct Field {
    std::string_view Text;  // without the blanks around it
    int Line = 0;
    bool FilledLine = false;  // the field began a line and ended it: the line was blank
};

// Walks a text file's bytes by lines and by fields. Lines end in CR LF, LF or CR.
class TextReader {
  public:
    explicit TextReader(std::string_view bytes) : bytes_(bytes) {}

    bool AtEnd() const { return at_ >= bytes_.size(); }
    int Line() const { return line_; }

    // The rest of the current line, without its line end; moves past the line end.
    std::string_view ReadLine() {
        const std::size_t start = at_;
        while (!AtEnd() && !IsLineEnd(bytes_[at_])) ++at_;
        const std::string_view line = bytes_.substr(start, at_ - start);
        SkipLineEnd();
        return line;
    }

    // Skips blanks, then takes everything up to a comma, a line end or the end of the text;
    // moves past the comma or the line end.
    Field ReadField() {
        const bool beganLine = at_ == 0 || IsLineEnd(bytes_[at_ - 1]);
        Field field;
        field.Line = line_;
        while (!AtEnd() && IsBlank(bytes_[at_])) ++at_;
        const std::size_t start = at_;
        while (!AtEnd() && bytes_[at_] != ',' && !IsLineEnd(bytes_[at_])) ++at_;
        std::string_view text = bytes_.substr(start, at_ - start);
        while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
        field.Text = text;
        if (!AtEnd() && bytes_[at_] == ',') {
            ++at_;
        } else {
            field.FilledLine = beganLine && text.empty();
            SkipLineEnd();
        }
        return field;
    }

  private:
    void SkipLineEnd() {
        if (AtEnd()) return;
        if (bytes_[at_] == '\r' && at_ + 1 < bytes_.size() && bytes_[at_ + 1] == '\n') ++at_;
        ++at_;
        ++line_;
    }

    std::string_view bytes_;
    std::size_t at_ = 0;
    int line_ = 1;
};

ChartDamage DamageAt(ChartDamage::Kind what, int row, int line, std::string_view field = {}) {
    return ChartDamage{what, row, line, std::string(field)};
}

// Reads the next row; the damage instead when the row cannot be read whole.
std::optional<ChartDamage> ReadRow(TextReader& reader, int rowNumber, ChartRow& row) {
    double values[kFieldsPerRow] = {};
    int rowLine = reader.Line();
    int pointsLine = rowLine;
    for (int i = 0; i < kFieldsPerRow; ++i) {
        if (i > 0 && reader.AtEnd()) return DamageAt(ChartDamage::Kind::IncompleteRow, rowNumber, rowLine);
        const Field field = reader.ReadField();
        if (i == 0) rowLine = field.Line;
        const std::optional<double> value = ParseDecimal(field.Text);
        if (!value) {
            const auto what =
                (i == 0 && field.FilledLine) ? ChartDamage::Kind::BlankLine : ChartDamage::Kind::NotANumber;
            return DamageAt(what, rowNumber, field.Line, field.Text);
        }
        values[i] = *value;
        pointsLine = field.Line;
    }
    row = ChartRow{values[0], values[1], values[2]};
    // The lookup turns points into 32-bit whole numbers; points beyond that cannot be scored.
    if (!RoundToInt32(row.Points)) return DamageAt(ChartDamage::Kind::PointsOutOfRange, rowNumber, pointsLine);
    return std::nullopt;
}

}  // namespace

RowForm FormOf(const ChartRow& row) {
    if (row.Low == row.High) return RowForm::SingleValue;
    if (IsOpenTop(row)) return RowForm::OpenTop;
    if (row.Low == 0) return RowForm::OpenBottom;
    return RowForm::Range;
}

std::string DescribeDamage(const ChartDamage& damage) {
    const std::string at = "line " + std::to_string(damage.Line) + ": ";
    switch (damage.What) {
        case ChartDamage::Kind::NotANumber:
            if (damage.Field.empty()) return at + "empty field where a number belongs";
            return at + "field \"" + damage.Field + "\" is not a number";
        case ChartDamage::Kind::BlankLine:
            return at + "blank line where a row belongs";
        case ChartDamage::Kind::IncompleteRow:
            return at + "incomplete row at the end of the file";
        case ChartDamage::Kind::PointsOutOfRange:
            return at + "points too large to score";
    }
    return at + "unreadable row";
}

Chart ParseChart(std::string_view bytes) {
    TextReader reader(bytes);
    Chart chart;
    chart.Title = platform::NameFromArchiveBytes(reader.ReadLine());
    chart.Unit = platform::NameFromArchiveBytes(reader.ReadLine());
    while (!reader.AtEnd()) {
        ChartRow row;
        chart.Damage = ReadRow(reader, static_cast<int>(chart.Rows.size()) + 1, row);
        if (chart.Damage) break;
        chart.Rows.push_back(row);
    }
    return chart;
}

std::optional<Chart> ReadChart(const std::string& path) {
    const std::optional<std::string> bytes = ReadFileBytes(path);
    if (!bytes) return std::nullopt;
    return ParseChart(*bytes);
}

std::optional<ChartList> ParseChartList(std::string_view bytes) {
    TextReader reader(bytes);
    std::string headings[kChartListHeadingLines];
    for (std::string& heading : headings) {
        if (reader.AtEnd()) return std::nullopt;
        heading = platform::NameFromArchiveBytes(reader.ReadLine());
    }
    if (reader.AtEnd()) return std::nullopt;
    const std::optional<double> passMark = ParseDecimal(reader.ReadField().Text);
    if (!passMark) return std::nullopt;
    const std::optional<std::int32_t> minimumPoints = RoundToInt32(*passMark);
    if (!minimumPoints) return std::nullopt;
    return ChartList{headings[0], headings[1], headings[2], *minimumPoints};
}

std::optional<ChartList> ReadChartList(const std::string& workspace) {
    const std::optional<std::string> bytes = ReadFileBytes(workspace + kChartListName);
    if (!bytes) return std::nullopt;
    return ParseChartList(*bytes);
}

std::optional<std::string> ReadFileBytes(const std::string& path) {
    std::error_code error;
    if (std::filesystem::is_directory(platform::NativePath(path), error)) return std::nullopt;
    // C's streams, not C++'s: a file stream sets up the whole locale machinery, which costs Fitmark's start more
    // memory than all of its charts.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(platform::OpenStream(path, "rb"), &std::fclose);
    if (!file) return std::nullopt;
    std::string bytes;
    char buffer[1 << 16];
    while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, file.get())) bytes.append(buffer, count);
    if (std::ferror(file.get()) != 0) return std::nullopt;
    return bytes;
}

}  // namespace charts
