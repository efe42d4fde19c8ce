// The CSV reader against csv-spectrum, a published suite of CSV files and the records each must give (fetched
// with npm into the build folder by scripts/fetch-csv-spectrum.sh). Each file is read as plain CSV: its first
// record names the fields, and every later record must equal the suite's JSON object, field by field.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <string>
#include <vector>

#include "roster/Csv.h"

namespace roster {
namespace {

const QString kSuite = QStringLiteral(FITMARK_CSV_SPECTRUM);

// A field that the suite's own JSON gives otherwise than its CSV file holds (in version 2.0.0 the expected
// phone number is not the one in the file); every other field of that case is compared.
const std::pair<const char*, const char*> kSuiteFaults[] = {{"location_coordinates", "Contact Phone Number"}};

bool IsSuiteFault(const QString& name, const QString& field) {
    for (const auto& [caseName, faultField] : kSuiteFaults)
        if (name == QLatin1String(caseName) && field == QLatin1String(faultField)) return true;
    return false;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// The records of the CSV text as JSON objects keyed by the first record's fields.
QJsonArray RecordsAsObjects(const QByteArray& csv) {
    CsvReader reader(std::string_view(csv.constData(), csv.size()));
    std::vector<std::string> header;
    QJsonArray records;
    while (auto next = reader.Next()) {
        const CsvRecord* record = std::get_if<CsvRecord>(&*next);
        EXPECT_NE(record, nullptr) << "line " << std::get<CsvReader::Problem>(*next).Line << ": "
                                   << std::get<CsvReader::Problem>(*next).What;
        if (!record) continue;
        if (header.empty()) {
            header = record->Fields;
            continue;
        }
        QJsonObject object;
        for (std::size_t i = 0; i < record->Fields.size() && i < header.size(); ++i)
            object.insert(QString::fromStdString(header[i]), QString::fromStdString(record->Fields[i]));
        EXPECT_EQ(record->Fields.size(), header.size()) << "line " << record->Line;
        records.append(object);
    }
    return records;
}

TEST(CsvSpectrum, EveryCaseGivesItsRecords) {
    const QDir csvs(kSuite + QStringLiteral("/csvs"));
    if (!csvs.exists()) GTEST_SKIP() << "csv-spectrum is not fetched: run scripts/fetch-csv-spectrum.sh BUILD_FOLDER";
    const QStringList names = csvs.entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name);
    EXPECT_GE(names.size(), 12);
    for (const QString& fileName : names) {
        const QString name = fileName.chopped(4);
        SCOPED_TRACE(name.toStdString());
        const QJsonDocument json = QJsonDocument::fromJson(ReadAll(kSuite + "/json/" + name + ".json"));
        // One case gives its single record as an object rather than an array of one.
        const QJsonArray expected = json.isArray() ? json.array() : QJsonArray{json.object()};
        const QJsonArray read = RecordsAsObjects(ReadAll(csvs.filePath(fileName)));
        ASSERT_EQ(read.size(), expected.size());
        for (qsizetype i = 0; i < read.size(); ++i) {
            const QJsonObject want = expected[i].toObject();
            const QJsonObject got = read[i].toObject();
            EXPECT_EQ(got.keys(), want.keys()) << "record " << i;
            for (const QString& field : want.keys()) {
                if (IsSuiteFault(name, field)) continue;
                EXPECT_EQ(got[field].toString().toStdString(), want[field].toString().toStdString())
                    << "record " << i << ", field " << field.toStdString();
            }
        }
    }
}

}  // namespace
}  // namespace roster
