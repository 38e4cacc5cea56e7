// SPDX-FileCopyrightText: the KODMS desks authors
// SPDX-License-Identifier: Apache-2.0
#include "tests/filestore/support/StoreTestMain.h"

#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace KODMS::Services;
using namespace KODMS::Tests;

/// Where the server is and who we are there; and that nobody learns the password from us.
class GridFsAddressTest : public QObject {
    Q_OBJECT

private Q_SLOTS:

    void init()
    {
        m_place = std::make_unique<StoreUnderTest>();
        m_settings = m_place->settings();
    }

    void secretsAreNotRepeated_data()
    {
        QTest::addColumn<QString>("uri");
        const auto row = [](const char *title, const char *uri) {
            QTest::newRow(title) << QString::fromLatin1(uri);
        };
        row("nobody listens",
            "mongodb://user:geheim@127.0.0.1:1/?serverSelectionTimeoutMS=200&authSource=admin");
        row("an unwritten sign", "mongodb://user:geheim@x@127.0.0.1:1/");
        row("a slash", "mongodb://user:geheim/geheim@127.0.0.1:1/");
        row("a colon", "mongodb://user:geheim:geheim@127.0.0.1:1/");
        row("a bad percent", "mongodb://user:geheim%@127.0.0.1:1/");
        row("another protocol", "http://user:geheim@127.0.0.1:1/");
        row("an unknown option", "mongodb://user:geheim@127.0.0.1:1/"
                                 "?serverSelectionTimeoutMS=200&geheim=geheim");
        row("nothing but a password", "geheim");
    }

    void secretsAreNotRepeated()
    {
        QFETCH(QString, uri);
        FileStoreSettings settings = m_settings;
        settings.uri = uri;
        const auto store = FileStore::create(settings);
        QVERIFY(!store);
        QVERIFY(!store.text().isEmpty());
        QVERIFY2(!store.text().contains(QStringLiteral("geheim")), qPrintable(store.text()));
        QVERIFY2(!store.outcome.cause.contains(QStringLiteral("geheim")),
                 qPrintable(store.outcome.cause));
    }

    void thePlaceIsToldWithoutUserAndPassword()
    {
        const auto store = FileStore::create(m_settings);
        QVERIFY(store);
        const QString place = store.value->placeText();
        QVERIFY(place.contains(address()));
        QVERIFY(!place.contains(QStringLiteral("mongodb://")));
    }

    void thePasswordMayStandInAFile()
    {
        FileStoreSettings settings = m_settings;
        settings.passwordFile = m_dir.filePath(QStringLiteral("password"));
        settings.uri = QStringLiteral("mongodb://user@127.0.0.1:1/?serverSelectionTimeoutMS=200");
        QVERIFY(FileStore::create(settings).text().contains(settings.passwordFile));
        QVERIFY(writeBytes(settings.passwordFile, "\n"));
        QVERIFY(FileStore::create(settings).text().contains(settings.passwordFile));
        QVERIFY(writeBytes(settings.passwordFile, "geheim\n"));
        const auto lost = FileStore::create(settings);
        QVERIFY(lost.text().contains(QStringLiteral("127.0.0.1:1")));
        QVERIFY(!lost.outcome.cause.contains(QStringLiteral("geheim")));
        settings.uri = m_settings.uri;
        QVERIFY(FileStore::create(settings).text().contains(QStringLiteral("passwordFile")));
    }

    /// The test server knows no users, and says so to one who comes with a name.
    void accessThatIsRefused()
    {
        FileStoreSettings settings = m_settings;
        settings.uri = QStringLiteral("mongodb://user:geheim@%1/?authSource=admin").arg(address());
        const auto store = FileStore::create(settings);
        QVERIFY(!store);
        QVERIFY2(store.text().contains(QStringLiteral("拒绝访问")),
                 qPrintable(store.text() + store.outcome.cause));
        QVERIFY(!store.outcome.cause.contains(QStringLiteral("geheim")));
    }

private:
    QString address() const
    {
        const QUrl url(m_settings.uri);
        return QStringLiteral("%1:%2").arg(url.host()).arg(url.port());
    }

    const QTemporaryDir m_dir;
    std::unique_ptr<StoreUnderTest> m_place;
    FileStoreSettings m_settings;
};

KODMS_STORE_TEST_MAIN(GridFsAddressTest)
#include "GridFsAddressTest.moc"
