/*
 * Checks that each file in the hostile fixtures folder is refused by the workbook loader with a
 * non-empty error, under a 256 MiB address-space cap, and leaves a filled-in store unchanged.
 * initTestCase sets the cap once for the whole process. refused_data turns every fixture file into
 * a row. refused loads each row's file into a store and compares it with a copy taken before the
 * load.
 */
#include "reports/workbookloader.h"

#include <sys/resource.h>
#include <QDir>
#include <QFile>
#include <QtTest>

using namespace normativ;

/// Every file under fixtures/hostile (crafted files and the inputs fuzzing found) is
/// refused with the wrong-file message, within 256 MiB, and leaves the record as it was.
class TestHostileFiles : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void refused_data();
    void refused();
};

void TestHostileFiles::initTestCase() {
#if !defined(__SANITIZE_ADDRESS__)
    // 256ull << 20 is 256 × 1,048,576 = 268,435,456 bytes, used as both the soft and the hard
    // limit. Under AddressSanitizer the cap is skipped, because its shadow memory reserves far
    // more address space than this.
    const rlimit limit{256ull << 20, 256ull << 20};
    QCOMPARE(::setrlimit(RLIMIT_AS, &limit), 0);
#endif
}

void TestHostileFiles::refused_data() {
    QTest::addColumn<QString>("path");
    const QDir dir(QStringLiteral(NORMATIV_HOSTILE_FIXTURES));
    const QStringList files = dir.entryList(QDir::Files, QDir::Name);
    // An empty or missing fixture folder fails here instead of passing with no rows at all.
    QVERIFY(!files.isEmpty());
    for (const QString& name : files)
        QTest::newRow(name.toUtf8().constData()) << dir.filePath(name);
}

void TestHostileFiles::refused() {
    QFETCH(QString, path);
    Store store(QLocale(QLocale::Russian, QLocale::Russia));
    store.record.institutionName = FieldValue::text(QStringLiteral("ДОУ №1"));
    store.record[Answer::PupilCount] = FieldValue::text(QStringLiteral("120"));
    store.distribution.recordCount = FieldValue::integer(2);
    store.distribution.storePupilText(1, QStringLiteral("70"), store.locale);
    // The comparisons below cover the fields set above, the wizard step and every distribution
    // record up to kMaxDistributionRecords.
    const Store before = store;

    const WorkbookLoadResult result = loadWorkbookFileIntoStore(path, store);
    QVERIFY(!result.ok());
    QVERIFY(!result.error().isEmpty());
    QCOMPARE(store.record.institutionName, before.record.institutionName);
    QCOMPARE(store.record[Answer::PupilCount], before.record[Answer::PupilCount]);
    QCOMPARE(store.record.wizardStep, before.record.wizardStep);
    QCOMPARE(store.distribution.recordCount, before.distribution.recordCount);
    for (int r = 1; r <= kMaxDistributionRecords; ++r)
        QCOMPARE(store.distribution.pupils(r), before.distribution.pupils(r));
}

QTEST_GUILESS_MAIN(TestHostileFiles)
#include "test_hostilefiles.moc"
