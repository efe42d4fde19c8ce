#pragma once

// What the reports share: how a report's painting ends, the page size of a locale, a PDF file written whole or not
// at all, and the page's fonts, colours and footer, laid out in points (1/72 inch).

#include <QColor>
#include <QFont>
#include <QLocale>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "charts/TestKind.h"

namespace report {

// Called after each page with the pages done and the report's page count; false cancels.
using ReportProgress = std::function<bool(int pagesDone, int pageCount)>;

enum class RenderOutcome { Finished, Cancelled, Failed };

// Letter where the locale's country uses it (the Americas' Letter countries and the Philippines), else A4.
QPageSize::PageSizeId PageSizeForLocale(const QLocale& locale);

// Writes what `render` paints as a PDF file with the title, on the page size of the locale: the whole file or, when
// cancelled or failed, nothing (the file as it was). The reason of a failure in error; refused over one of the
// inputs (the files the report is made from).
RenderOutcome WriteReportPdf(const QString& path, const QString& title, const QLocale& locale, QString& error,
                             const std::function<RenderOutcome(QPagedPaintDevice&)>& render,
                             const std::vector<std::string>& inputs = {});

// Paints `paint` onto the device, which stands at its first, empty page; Failed when the device cannot be painted
// on, or its painting could not be finished.
RenderOutcome RenderOnDevice(QPagedPaintDevice& device, const std::function<RenderOutcome(QPainter&)>& paint);

namespace page {

constexpr int kTitleSize = 18;
constexpr int kHeadingSize = 13;
constexpr int kBodySize = 10;
constexpr int kSmallSize = 8;
constexpr double kFooterHeight = 2.5 * kSmallSize;
constexpr double kCellPadding = 3;

inline const QColor kTextColour = Qt::black;
inline const QColor kRuleColour = QColor(110, 110, 110);
inline const QColor kStripeColour = QColor(238, 238, 238);
inline const QColor kPassedColour = QColor(0, 128, 0);  // pure green cannot be read on white paper
inline const QColor kFailedColour = QColor(200, 0, 0);

QFont Font(int points, bool bold = false);
// From one line's top to the next, for a font of that size.
double LineHeight(int points);

// The device's printable area in points; the painter scaled so that one unit is one point.
QSizeF SizeInPoints(const QPagedPaintDevice& device);
void ScaleToPoints(QPainter& painter, const QPagedPaintDevice& device);

// "Page N of M" at the foot of the page.
void PaintFooter(QPainter& painter, const QSizeF& size, int pageNumber, int pageCount);
// Ends a page of a report: counts it in pagesDone, paints its footer, reports the progress, and begins the next
// page unless this was the last; an outcome when the painting ends here.
std::optional<RenderOutcome> EndPage(QPainter& painter, QPagedPaintDevice& device, const QSizeF& size, int& pagesDone,
                                     int pageCount, const ReportProgress& progress);
// One line of text across the page at y, moving y below it.
void PaintLine(QPainter& painter, double& y, double width, const QString& text, int size, bool bold = false);

// Program text (a line of the chart list), as a report prints it.
QString Text(const std::string& programText);

// A cadet's name from a roster or a class book, as a report prints it.
QString NameText(const std::string& name);
QString GenderName(charts::Gender gender);
QString YesOrNo(bool passed);
// The test's caption written out in full; a woman hangs instead of pulling up.
QString TestCaption(int kind, charts::Gender gender);

}  // namespace page
}  // namespace report
