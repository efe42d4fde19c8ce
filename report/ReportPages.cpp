#include "report/ReportPages.h"

#include <QPageLayout>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>
#include <array>

#include "charts/DisplayConstants.h"
#include "platform/WriteTarget.h"
#include "platform/gui/ProgramText.h"
#include "platform/gui/SavePermissions.h"

namespace report {
namespace {

constexpr double kPointsPerInch = 72;
constexpr double kMarginMillimetres = 15;
constexpr double kLineSpacing = 1.35;  // of a font's size, from one line's top to the next

constexpr std::array<const char*, 6> kLetterTerritories = {"US", "CA", "MX", "PH", "CL", "CO"};

// The tests' captions on the reports, in TestKind order; a woman hangs instead of pulling up (charts::kHangCaption).
constexpr std::array<const char*, charts::kTestKindCount> kTestCaptions = {"Sit-ups", "Pull-ups", "Push-ups",
                                                                           "600-yd run", "Standing long jump"};

}  // namespace

QPageSize::PageSizeId PageSizeForLocale(const QLocale& locale) {
    const QString territory = QLocale::territoryToCode(locale.territory());
    const bool letter = std::ranges::any_of(kLetterTerritories, [&](const char* code) { return territory == code; });
    return letter ? QPageSize::Letter : QPageSize::A4;
}

RenderOutcome WriteReportPdf(const QString& path, const QString& title, const QLocale& locale, QString& error,
                             const std::function<RenderOutcome(QPagedPaintDevice&)>& render,
                             const std::vector<std::string>& inputs) {
    // The save file renames its work over the name: only ever over a regular file, never a device, a pipe or what
    // the report is made from.
    const std::string target = platform::ToProgramText(path);
    if (const auto refusal = platform::RefusedWholeFileTarget(target, inputs)) {
        error = platform::FromProgramText(*refusal);
        return RenderOutcome::Failed;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !platform::GiveWholeFilePermissions(file, target)) {
        error = file.errorString();
        return RenderOutcome::Failed;
    }
    RenderOutcome outcome;
    {
        QPdfWriter writer(&file);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Fitmark"));
        writer.setPageLayout(
            QPageLayout(QPageSize(PageSizeForLocale(locale)), QPageLayout::Portrait,
                        QMarginsF(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres, kMarginMillimetres),
                        QPageLayout::Millimeter));
        outcome = render(writer);
    }
    if (outcome != RenderOutcome::Finished) {
        file.cancelWriting();
        if (outcome == RenderOutcome::Failed) error = QStringLiteral("the report could not be rendered");
        return outcome;
    }
    if (!file.commit()) {
        error = file.errorString();
        return RenderOutcome::Failed;
    }
    return outcome;
}

RenderOutcome RenderOnDevice(QPagedPaintDevice& device, const std::function<RenderOutcome(QPainter&)>& paint) {
    QPainter painter;
    if (!painter.begin(&device)) return RenderOutcome::Failed;
    const RenderOutcome outcome = paint(painter);
    const bool ended = painter.end();
    return outcome == RenderOutcome::Finished && !ended ? RenderOutcome::Failed : outcome;
}

namespace page {

QFont Font(int points, bool bold) {
    QFont font;
    font.setPixelSize(points);  // one pixel of the painter's layout is one point
    font.setBold(bold);
    // No ligatures: a name's "fi" stays two letters when the text is selected or searched.
    font.setStyleStrategy(QFont::PreferNoShaping);
    // The letters stand at the widths of the font's design, not widths fitted to a screen's pixels (which the
    // Windows font engines do by default): at a point a pixel, fitted widths open gaps that a reader of the PDF
    // takes for spaces inside words.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

double LineHeight(int points) {
    return points * kLineSpacing;
}

QSizeF SizeInPoints(const QPagedPaintDevice& device) {
    return {device.width() * kPointsPerInch / device.logicalDpiX(),
            device.height() * kPointsPerInch / device.logicalDpiY()};
}

void ScaleToPoints(QPainter& painter, const QPagedPaintDevice& device) {
    painter.scale(device.logicalDpiX() / kPointsPerInch, device.logicalDpiY() / kPointsPerInch);
}

void PaintFooter(QPainter& painter, const QSizeF& size, int pageNumber, int pageCount) {
    painter.setFont(Font(kSmallSize));
    painter.setPen(kTextColour);
    const QRectF footer(0, size.height() - LineHeight(kSmallSize), size.width(), LineHeight(kSmallSize));
    painter.drawText(footer, Qt::AlignHCenter | Qt::AlignBottom,
                     QStringLiteral("Page %1 of %2").arg(pageNumber).arg(pageCount));
}

std::optional<RenderOutcome> EndPage(QPainter& painter, QPagedPaintDevice& device, const QSizeF& size, int& pagesDone,
                                     int pageCount, const ReportProgress& progress) {
    ++pagesDone;
    PaintFooter(painter, size, pagesDone, pageCount);
    if (progress && !progress(pagesDone, pageCount)) return RenderOutcome::Cancelled;
    if (pagesDone == pageCount) return RenderOutcome::Finished;
    if (!device.newPage()) return RenderOutcome::Failed;
    return std::nullopt;
}

void PaintLine(QPainter& painter, double& y, double width, const QString& text, int size, bool bold) {
    painter.setFont(Font(size, bold));
    painter.setPen(kTextColour);
    painter.drawText(QRectF(0, y, width, LineHeight(size)), Qt::AlignLeft | Qt::AlignVCenter, text);
    y += LineHeight(size);
}

QString Text(const std::string& programText) {
    return platform::FromProgramText(programText).trimmed();
}

QString NameText(const std::string& name) {
    return platform::FromContentText(name).trimmed();
}

QString GenderName(charts::Gender gender) {
    return gender == charts::Gender::Male ? QStringLiteral("Male") : QStringLiteral("Female");
}

QString YesOrNo(bool passed) {
    return passed ? QStringLiteral("Yes") : QStringLiteral("No");
}

QString TestCaption(int kind, charts::Gender gender) {
    const bool hang = kind == int(charts::TestKind::PullUps) && gender != charts::Gender::Male;
    return QLatin1String(hang ? charts::kHangCaption : kTestCaptions[std::size_t(kind)]);
}

}  // namespace page
}  // namespace report
