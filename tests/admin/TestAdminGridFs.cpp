// SPDX-FileCopyrightText: the KODMS desks authors
// SPDX-License-Identifier: Apache-2.0
#include "tests/admin/AdminSandbox.h"
#include "tests/filestore/support/RawBucket.h"
#include "tests/filestore/support/StoreTestMain.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTest>

using namespace KODMS::Services;
using namespace KODMS::Tests;

/// An installation whose files are on a server, from its making to its restore.
class TestAdminGridFs : public QObject {
    Q_OBJECT

private Q_SLOTS:

    void init()
    {
        m_place = std::make_unique<StoreUnderTest>();
        m_bucket = std::make_unique<RawBucket>(m_place->settings());
        m_sandbox = std::make_unique<AdminSandbox>();
        configure(QStringLiteral("place"), m_place->settings());
        const AdminRun made = m_sandbox->init();
        QVERIFY2(made.code == 0, made.all());
        m_archive = m_sandbox->makeArchive(QStringLiteral("in/board.tgz"), "copper");
        const AdminRun run =
            m_sandbox->runJson({QStringLiteral("intake"), m_archive, QStringLiteral("--customer"),
                                QStringLiteral("A1B")});
        QVERIFY2(run.code == 0, run.all());
        m_storedName = run.json()[QStringLiteral("storedName")].toString();
        QVERIFY(!m_storedName.isEmpty());
    }

    void cleanup()
    {
        m_bucket.reset();
        m_place.reset();
    }

    void whatWasTakenInIsOnTheServer()
    {
        QCOMPARE(m_bucket->count(".files"), 1);
        QCOMPARE(m_bucket->first(".files").value(QStringLiteral("filename")).toString(),
                 m_storedName);
        QVERIFY(m_sandbox->filesBelow(QStringLiteral("place/files")).isEmpty());
        const AdminRun run = check();
        QVERIFY2(run.code == 0, run.all());
        QCOMPARE(run.json()[QStringLiteral("clean")], QJsonValue(true));
        QCOMPARE(run.json()[QStringLiteral("files")].toInt(), 1);
        QCOMPARE(run.json()[QStringLiteral("filesRead")].toInt(), 1);
        const QString fetched = m_sandbox->path(QStringLiteral("fetched"));
        NoProgress progress;
        QVERIFY(m_place->opened()->get(m_storedName, fetched, progress));
        QVERIFY(bytesOf(fetched) == bytesOf(m_archive));
    }

    void aBrokenUploadIsFoundAndSwept()
    {
        m_bucket->insert(".kodms.puts",
                         "{'_id': 'half.tgz', 'file': {'$oid': '000000010000000000000001'}, "
                         "'state': 'open', 'owner': 'killed', "
                         "'seen': {'$date': {'$numberLong': '1'}}}");
        putChunk("000000010000000000000001");
        putChunk("000000010000000000000002");
        QCOMPARE(m_bucket->count(".chunks"), 3);
        // The start has swept what our own program left; the other's may be another client's
        // put, which goes when a repair meets it once more after a day.
        const QStringList left{QStringLiteral("chunks/000000010000000000000002")};
        QCOMPARE(leftovers(check()), left);
        QCOMPARE(leftovers(check({QStringLiteral("--repair")})), left);
        QCOMPARE(m_bucket->count(".chunks"), 2);
        QCOMPARE(m_bucket->update(".kodms.strays", "{}",
                                  "{'$set': {'seen': {'$date': {'$numberLong': '1'}}}}"),
                 1);
        const AdminRun repaired = check({QStringLiteral("--repair")});
        QVERIFY2(repaired.code == 0, repaired.all());
        QCOMPARE(m_bucket->count(".chunks"), 1);
        QCOMPARE(m_bucket->count(".kodms.puts"), 0);
        const AdminRun after = check();
        QCOMPARE(leftovers(after), QStringList());
        QCOMPARE(after.json()[QStringLiteral("filesRead")].toInt(), 1);
    }

    void onlyWhoIsGoneLosesAFileWithoutARecord()
    {
        NoProgress progress;
        auto store = m_place->opened();
        QVERIFY(store->put(m_archive, QStringLiteral("mine.tgz"), progress));
        m_bucket->insert(".files", "{'_id': 1, 'filename': 'theirs.tgz', 'length': 0, "
                                   "'chunkSize': 4, 'uploadDate': {'$date': {'$numberLong': "
                                   "'1'}}}");
        QVERIFY(check({QStringLiteral("--repair")}).code == 0);
        QCOMPARE(m_bucket->count(".files"), 3);
        store.reset();
        QVERIFY(check({QStringLiteral("--repair")}).code == 0);
        QCOMPARE(m_bucket->count(".files", "{'filename': 'mine.tgz'}"), 0);
        QCOMPARE(m_bucket->count(".files", "{'filename': 'theirs.tgz'}"), 1);
    }

    void aDamagedFileIsFound()
    {
        QCOMPARE(m_bucket->remove(".chunks", "{}"), 1);
        const AdminRun run = check();
        QVERIFY2(run.code == 3, run.all());
        QVERIFY2(run.output.contains("\"damaged-file\""), run.all());
        QVERIFY2(run.output.contains(m_storedName.toUtf8()), run.all());
    }

    void aBackupIsRestoredIntoAnotherBucket()
    {
        const QString backup = m_sandbox->path(QStringLiteral("night.backup"));
        const AdminRun made = m_sandbox->runJson({QStringLiteral("backup"), backup});
        QVERIFY2(made.code == 0, made.all());
        QCOMPARE(made.json()[QStringLiteral("files")].toInt(), 1);
        QCOMPARE(m_bucket->count(".kodms.live"), 0);
        FileStoreSettings settings = m_place->settings();
        settings.bucket = QStringLiteral("second");
        const QStringList config{QStringLiteral("--config"),
                                 configure(QStringLiteral("second"), settings)};
        const AdminRun restored =
            m_sandbox->runJson(config + QStringList{QStringLiteral("restore"), backup});
        QVERIFY2(restored.code == 0, restored.all());
        QCOMPARE(RawBucket(settings).count(".files"), 1);
        const AdminRun checked = m_sandbox->runJson(config + QStringList{QStringLiteral("check")});
        QVERIFY2(checked.code == 0, checked.all());
        QCOMPARE(checked.json()[QStringLiteral("filesRead")].toInt(), 1);
    }

    void aServerThatIsNotThere()
    {
        FileStoreSettings settings = m_place->settings();
        settings.uri = QStringLiteral("mongodb://user:geheim@127.0.0.1:1/"
                                      "?serverSelectionTimeoutMS=200&authSource=admin");
        configure(QStringLiteral("place"), settings);
        for (const char *command : {"check", "status"}) {
            const AdminRun run = m_sandbox->run({QString::fromLatin1(command)});
            QVERIFY2(run.code > 0, run.all());
            QVERIFY2(run.all().contains("127.0.0.1:1"), run.all());
            QVERIFY2(!run.all().contains("geheim"), run.all());
        }
    }

private:
    QString configure(const QString &place, const FileStoreSettings &settings) const
    {
        const QString text =
            QStringLiteral("[fileStore]\nkind = gridfs\nuri = %1\ndatabase = %2\nbucket = %3\n"
                           "[paths]\nstaging = %4/staging/\ndownload = %4/download/\n");
        return m_sandbox->write(
            place + QStringLiteral("/kodms.ini"),
            text.arg(settings.uri, settings.database, settings.bucket, m_sandbox->path(place))
                .toUtf8());
    }

    AdminRun check(const QStringList &more = {}) const
    {
        return m_sandbox->runJson(QStringList{QStringLiteral("check")} + more);
    }

    static QStringList leftovers(const AdminRun &run)
    {
        QStringList names;
        for (const auto &finding : run.json()[QStringLiteral("findings")].toArray())
            if (finding.toObject()[QStringLiteral("kind")].toString() == QLatin1String("leftover"))
                names << finding.toObject()[QStringLiteral("name")].toString();
        return names;
    }

    void putChunk(const QByteArray &filesId) const
    {
        m_bucket->insert(".chunks", "{'_id': {'$oid': '" + filesId + "'}, 'files_id': {'$oid': '" +
                                        filesId +
                                        "'}, 'n': 0, 'data': {'$binary': {'base64': 'YQ==', "
                                        "'subType': '00'}}}");
    }

    std::unique_ptr<StoreUnderTest> m_place;
    std::unique_ptr<RawBucket> m_bucket;
    std::unique_ptr<AdminSandbox> m_sandbox;
    QString m_archive;
    QString m_storedName;
};

KODMS_STORE_TEST_MAIN(TestAdminGridFs)
#include "TestAdminGridFs.moc"
