// The client-information text and the machine facts it carries.
#include "support/TestEnvironment.h"
#include "transfer/ClientInformation.h"
#include "transfer/MachineInfo.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A prepared /sys, /proc and /run tree.
class FakeSystem
{
public:
    // Every MachineInfo lookup made while this object lives is read under the temporary directory.
    // m_dir is built before the constructor body runs, so its path is ready. The destructor clears
    // the root before m_dir removes the tree, so later tests do not read a deleted directory.
    FakeSystem() { MachineInfo::setSystemRoot(m_dir.path()); }
    ~FakeSystem() { MachineInfo::setSystemRoot(QString()); }

    // Writes content as UTF-8 at a path taken relative to the fake root, making missing parent
    // directories first. A file that cannot be opened is skipped without any report, so a failed
    // write shows up only as a wrong result later.
    void file(const QString &path, const QString &content)
    {
        const QString full = m_dir.path() + path;
        QDir().mkpath(QFileInfo(full).absolutePath());
        QFile f(full);
        if (f.open(QIODevice::WriteOnly))
            f.write(content.toUtf8());
    }
    // Lays out the three files each interface gets under /sys/class/net: its index, its type and
    // its address, each ending in a newline. The type defaults to 1; the loopback rows in the
    // tests pass 772 instead.
    void adapter(const QString &name, int index, const QString &mac, int type = 1)
    {
        file(u"/sys/class/net/"_s + name + u"/ifindex"_s, QString::number(index) + u'\n');
        file(u"/sys/class/net/"_s + name + u"/type"_s, QString::number(type) + u'\n');
        file(u"/sys/class/net/"_s + name + u"/address"_s, mac + u'\n');
    }
    // The wlan0 line is always written and is not the default route. Only a non-empty iface adds a
    // second line for that interface. With an empty iface the table has no default route, which
    // the "no default route" row relies on.
    void defaultRoute(const QString &iface)
    {
        file(u"/proc/net/route"_s,
            u"Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
            "wlan0\t0000A8C0\t00000000\t0001\t0\t0\t600\t00FFFFFF\t0\t0\t0\n"_s
                + (iface.isEmpty() ? QString()
                                   : iface + u"\t00000000\t0100A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"_s));
    }

private:
    QTemporaryDir m_dir;
};

// Maps every placeholder name to the same name in lower case, so each value in a filled text shows
// which placeholder it landed in; for example PRICE gets 'price'.
QMap<QString, QString> allValues()
{
    QMap<QString, QString> v;
    for (const QString &name : ClientInformation::placeholderOrder())
        v[name] = name.toLower();
    return v;
}

} // namespace

class tst_ClientInformation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void templateIsFilledInPlace();
    void valuesAreQuotedAndMissingOnesEmpty();
    void aValueThatLooksLikeAPlaceholderStaysAsItIs();
    void parsedBack();
    void parseRefusals_data();
    void parseRefusals();
    void clientTextOfASend();

    void macAddresses_data();
    void macAddresses();
    void formatMac_data();
    void formatMac();
    void virtualMachine_data();
    void virtualMachine();
    void diskSerial_data();
    void diskSerial();
    void formats();
};

// The filled text keeps the template's fixed order of 25 names. Each is written NAME='value' and
// each is closed by a semicolon, the last one included.
void tst_ClientInformation::templateIsFilledInPlace()
{
    QCOMPARE(ClientInformation::fill(allValues()),
        u"CLIENTVERSION='clientversion';CLIENTFILESIZE='clientfilesize';CLIENTIPADDRESS='clientipaddress';"
        "ENCRYPTEDDATASIZE='encrypteddatasize';EXPORTEDKEYSIZE='exportedkeysize';MACADDRESS='macaddress';"
        "OSVERSION='osversion';USERNAME='username';DOMAINNAME='domainname';COMPUTERNAME='computername';"
        "VOLUMESERIALNUMBER='volumeserialnumber';VMCODE='vmcode';PHYSICALSERIALNO='physicalserialno';"
        "PRICE='price';PREPAYMENT='prepayment';PAYMENTSTRING='paymentstring';CELLPHONE='cellphone';"
        "BRANCHCODE='branchcode';POSTALCODE='postalcode';OFFICE='office';PAYMENTOFFICE='paymentoffice';"
        "TAXTYPE='taxtype';ACTSTARTDATE='actstartdate';ACTENDDATE='actenddate';INTERNALID='internalid';"_s);
}

// A quote inside a value is doubled, so o'neil becomes 'o''neil'. Names without a value are
// written as '' rather than dropped. No '<' survives, so no placeholder is left unfilled.
void tst_ClientInformation::valuesAreQuotedAndMissingOnesEmpty()
{
    const QString text = ClientInformation::fill({{u"USERNAME"_s, u"o'neil"_s}, {u"PRICE"_s, u"0"_s}});
    QVERIFY(text.contains(u";USERNAME='o''neil';"_s));
    QVERIFY(text.contains(u";PRICE='0';"_s));
    QVERIFY(text.startsWith(u"CLIENTVERSION='';CLIENTFILESIZE='';"_s));
    QVERIFY(!text.contains(u'<'));
}

// Substitution happens once: text copied in from one value is not scanned for placeholders again.
// The other names still get their own values, and parse still finds exactly 25 pairs. Index 7 is
// USERNAME, the eighth name in the order.
void tst_ClientInformation::aValueThatLooksLikeAPlaceholderStaysAsItIs()
{
    QMap<QString, QString> v = allValues();
    v[u"USERNAME"_s] = u"<COMPUTERNAME>;PRICE=<PRICE>"_s;
    const QString text = ClientInformation::fill(v);
    QVERIFY(text.contains(u"USERNAME='<COMPUTERNAME>;PRICE=<PRICE>';"_s));
    QVERIFY(text.contains(u"COMPUTERNAME='computername';"_s));
    QVERIFY(text.contains(u";PRICE='price';"_s));
    const auto pairs = ClientInformation::parse(text, nullptr);
    QVERIFY(pairs);
    QCOMPARE(pairs->size(), 25);
    QCOMPARE(pairs->at(7).second, u"<COMPUTERNAME>;PRICE=<PRICE>"_s);
}

// Round trip: a value holding ';', '=' and quotes must come back unchanged, and every pair must
// match what was filled. The pairs also keep the fill order, from CLIENTVERSION to INTERNALID.
void tst_ClientInformation::parsedBack()
{
    QMap<QString, QString> v = allValues();
    v[u"OFFICE"_s] = u"a;b='c'"_s;
    QString error;
    const auto pairs = ClientInformation::parse(ClientInformation::fill(v), &error);
    QVERIFY2(pairs, qPrintable(error));
    QStringList names;
    for (const auto &p : *pairs) {
        names << p.first;
        QCOMPARE(p.second, v.value(p.first));
    }
    QCOMPARE(names.first(), u"CLIENTVERSION"_s);
    QCOMPARE(names.last(), u"INTERNALID"_s);
}

// Each row breaks one rule of the NAME='value'; form: an equals sign, a quoted value, a closing
// quote, a final semicolon and an upper-case name.
void tst_ClientInformation::parseRefusals_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("no equals") << u"ABC;"_s;
    QTest::newRow("unquoted") << u"ABC=1;"_s;
    QTest::newRow("unclosed") << u"ABC='1;"_s;
    QTest::newRow("no semicolon") << u"ABC='1'"_s;
    QTest::newRow("lower-case name") << u"abc='1';"_s;
}

// A refusal must return no result and must also leave a non-empty reason.
void tst_ClientInformation::parseRefusals()
{
    QFETCH(QString, text);
    QString error;
    QVERIFY(!ClientInformation::parse(text, &error));
    QVERIFY(!error.isEmpty());
}

// Builds the text the way a send does and reads it back. The second and third arguments of
// ClientInformationText show up as ENCRYPTEDDATASIZE and EXPORTEDKEYSIZE. A negative prepayment
// keeps its sign, and a field left unset, such as BRANCHCODE, comes out empty.
void tst_ClientInformation::clientTextOfASend()
{
    TestEnvironment env;
    TClientEncryptDecrypt client;
    DeclarationSubmission s;
    s.price = 1500000;
    s.prePayment = -3;
    s.CELLPHONE = u"09121234567"_s;
    s.ACTENDDATE = u"1397/12/29"_s;
    const auto pairs = ClientInformation::parse(client.ClientInformationText(s, 1234, 188), nullptr);
    QVERIFY(pairs);
    QMap<QString, QString> v;
    for (const auto &p : *pairs)
        v.insert(p.first, p.second);
    QCOMPARE(v.value(u"ENCRYPTEDDATASIZE"_s), u"1234"_s);
    QCOMPARE(v.value(u"EXPORTEDKEYSIZE"_s), u"188"_s);
    QCOMPARE(v.value(u"PRICE"_s), u"1500000"_s);
    QCOMPARE(v.value(u"PREPAYMENT"_s), u"-3"_s);
    QCOMPARE(v.value(u"CELLPHONE"_s), u"09121234567"_s);
    QCOMPARE(v.value(u"ACTENDDATE"_s), u"1397/12/29"_s);
    QCOMPARE(v.value(u"BRANCHCODE"_s), QString());
    QCOMPARE(v.value(u"CLIENTVERSION"_s), MachineInfo::clientVersion());
    // CLIENTFILESIZE is expected to be the byte size of the running executable, which here is the
    // test binary itself.
    QCOMPARE(v.value(u"CLIENTFILESIZE"_s), QString::number(QFileInfo(QCoreApplication::applicationFilePath()).size()));
    QCOMPARE(v.value(u"USERNAME"_s), MachineInfo::userName());
    QCOMPARE(v.value(u"COMPUTERNAME"_s), MachineInfo::computerName());
    QCOMPARE(v.value(u"VMCODE"_s), MachineInfo::vmCode());
}

void tst_ClientInformation::macAddresses_data()
{
    // Each adapter is given as name:index:six address octets, with an optional ninth part for the
    // type. The last two columns are what GetAdapterMacAddress and GetActiveMacAddress should
    // return.
    QTest::addColumn<QStringList>("adapters"); // name:index:mac[:type]
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("adapterMac");
    QTest::addColumn<QString>("activeMac");
    QTest::newRow("one wired adapter") << QStringList {u"lo:1:00:00:00:00:00:00:772"_s, u"eth0:2:52:54:00:ab:cd:ef"_s}
                                       << u"eth0"_s << u"52-54-00-AB-CD-EF"_s << u"52-54-00-AB-CD-EF"_s;
    // The adapter address follows interface index, so wlan0 at index 2 wins over eth0 at index 3.
    // The active address follows the default route to eth0.
    QTest::newRow("interface order, not name order")
        << QStringList {u"wlan0:2:aa:bb:cc:dd:ee:0f"_s, u"eth0:3:52:54:00:00:00:01"_s} << u"eth0"_s
        << u"AA-BB-CC-DD-EE-0F"_s << u"52-54-00-00-00-01"_s;
    // eth0 holds the default route, but its address is expected to be passed over for both
    // results, as is the all-zero address on eth1. That leaves eth2 for both.
    QTest::newRow("ignored address passed over")
        << QStringList {u"eth0:2:00:00:00:00:01:01"_s, u"eth1:3:00:00:00:00:00:00"_s, u"eth2:4:02:00:00:00:00:02"_s}
        << u"eth0"_s << u"02-00-00-00-00-02"_s << u"02-00-00-00-00-02"_s;
    QTest::newRow("no default route") << QStringList {u"eth0:2:02:00:00:00:00:03"_s} << QString()
                                      << u"02-00-00-00-00-03"_s << u"02-00-00-00-00-03"_s;
    // Five all-zero adapters come first by index. The adapter address is then expected to be
    // empty, while the active address still reaches e6.
    QTest::newRow("sixth adapter counts only for the active address")
        << QStringList {u"e1:1:00:00:00:00:00:00"_s, u"e2:2:00:00:00:00:00:00"_s, u"e3:3:00:00:00:00:00:00"_s,
               u"e4:4:00:00:00:00:00:00"_s, u"e5:5:00:00:00:00:00:00"_s, u"e6:6:02:00:00:00:00:06"_s}
        << QString() << QString() << u"02-00-00-00-00-06"_s;
    // A lone loopback-typed adapter gives neither address.
    QTest::newRow("nothing") << QStringList {u"lo:1:00:00:00:00:00:00:772"_s} << QString() << QString() << QString();
}

void tst_ClientInformation::macAddresses()
{
    QFETCH(QStringList, adapters);
    QFETCH(QString, route);
    QFETCH(QString, adapterMac);
    QFETCH(QString, activeMac);
    FakeSystem sys;
    for (const QString &a : adapters) {
        const QStringList p = a.split(u':');
        // Splitting on ':' also splits the address, so parts 2 to 7 are joined back into the
        // address and only a ninth part is read as the type. Without a ninth part the type is 1.
        sys.adapter(p[0], p[1].toInt(), p.mid(2, 6).join(u':'), p.size() > 8 ? p[8].toInt() : 1);
    }
    sys.defaultRoute(route);
    QCOMPARE(TClientEncryptDecrypt::GetAdapterMacAddress(), adapterMac);
    QCOMPARE(TClientEncryptDecrypt::GetActiveMacAddress(), activeMac);
}

// The output is six upper-case two-digit groups joined by '-'. A one-digit group gains a leading
// zero and either separator is accepted. A wrong group count or a non-hex digit gives an empty
// string.
void tst_ClientInformation::formatMac_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("colons") << u"a:b:c:d:e:f"_s << u"0A-0B-0C-0D-0E-0F"_s;
    QTest::newRow("dashes") << u"AA-bb-CC-dd-EE-ff"_s << u"AA-BB-CC-DD-EE-FF"_s;
    QTest::newRow("too short") << u"aa:bb:cc"_s << QString();
    QTest::newRow("not hex") << u"aa:bb:cc:dd:ee:gg"_s << QString();
    QTest::newRow("empty") << QString() << QString();
}

void tst_ClientInformation::formatMac()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(MachineInfo::formatMac(in), out);
}

// The code is expected to be '1' when the vendor and product names match a known hypervisor, and
// '0' otherwise, including when the dmi files are absent.
void tst_ClientInformation::virtualMachine_data()
{
    QTest::addColumn<QString>("vendor");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("code");
    QTest::newRow("VirtualBox") << u"innotek GmbH"_s << u"VirtualBox"_s << u"1"_s;
    QTest::newRow("VMware") << u"VMware, Inc."_s << u"VMware7,1"_s << u"1"_s;
    QTest::newRow("QEMU") << u"QEMU"_s << u"Standard PC (Q35 + ICH9, 2009)"_s << u"1"_s;
    QTest::newRow("Hyper-V") << u"Microsoft Corporation"_s << u"Virtual Machine"_s << u"1"_s;
    QTest::newRow("real machine") << u"Dell Inc."_s << u"OptiPlex 7090"_s << u"0"_s;
    QTest::newRow("no firmware data") << QString() << QString() << u"0"_s;
}

void tst_ClientInformation::virtualMachine()
{
    QFETCH(QString, vendor);
    QFETCH(QString, product);
    QFETCH(QString, code);
    FakeSystem sys;
    // The row with an empty vendor writes no dmi files at all.
    if (!vendor.isEmpty()) {
        sys.file(u"/sys/class/dmi/id/sys_vendor"_s, vendor + u'\n');
        sys.file(u"/sys/class/dmi/id/product_name"_s, product + u'\n');
    }
    QCOMPARE(MachineInfo::vmCode(), code);
}

void tst_ClientInformation::diskSerial_data()
{
    // Each entry is a path under the fake root and its file content, split at the first '='.
    QTest::addColumn<QStringList>("files"); // path=content
    QTest::addColumn<QString>("serial");
    // A serial read from sysfs is expected trimmed and cut to 20 characters, with the loop device
    // passed over.
    QTest::newRow("sysfs serial, cut to 20") << QStringList {u"/sys/block/loop0/device/serial=LOOP"_s,
        u"/sys/block/sda/device/serial=  WD-1234567890ABCDEFGHIJ  "_s}
                                             << u"WD-1234567890ABCDEFG"_s;
    // With no sysfs serial, the device's major:minor from its dev file leads to the udev record,
    // whose ID_SERIAL_SHORT line gives the serial.
    QTest::newRow("udev serial") << QStringList {u"/sys/block/nvme0n1/dev=259:0"_s,
        u"/run/udev/data/b259:0=S:disk/by-id/x\nE:ID_SERIAL_SHORT=S4EVNF0M123456\n"_s}
                                 << u"S4EVNF0M123456"_s;
    QTest::newRow("virtual devices only")
        << QStringList {u"/sys/block/dm-0/device/serial=X"_s, u"/sys/block/zram0/device/serial=Y"_s} << QString();
    QTest::newRow("no disks") << QStringList {} << QString();
}

void tst_ClientInformation::diskSerial()
{
    QFETCH(QStringList, files);
    QFETCH(QString, serial);
    FakeSystem sys;
    // Makes /sys/block exist even in the "no disks" row, so that case sees an empty directory
    // rather than a missing one.
    sys.file(u"/sys/block/.keep"_s, QString());
    for (const QString &f : files)
        sys.file(f.section(u'=', 0, 0), f.section(u'=', 1));
    QCOMPARE(MachineInfo::physicalSerialNo(), serial);
}

// Reads the real machine rather than a fake root, so only the shape of each value is checked. The
// IP address may be empty.
void tst_ClientInformation::formats()
{
    QVERIFY(QRegularExpression(u"^\\d+\\.\\d+\\.\\d+\\.\\d+$"_s).match(MachineInfo::clientVersion()).hasMatch());
    QVERIFY2(QRegularExpression(u"^3\\.\\d+\\.\\d+\\.\\d+$"_s).match(MachineInfo::osVersion()).hasMatch(),
        qPrintable(MachineInfo::osVersion()));
    QVERIFY2(QRegularExpression(u"^[0-9A-F]{8}$"_s).match(MachineInfo::volumeSerialNumber()).hasMatch(),
        qPrintable(MachineInfo::volumeSerialNumber()));
    QVERIFY(!MachineInfo::userName().isEmpty());
    QVERIFY(!MachineInfo::computerName().isEmpty());
    const QString ip = MachineInfo::clientIpAddress();
    QVERIFY2(ip.isEmpty() || QRegularExpression(u"^\\d+\\.\\d+\\.\\d+\\.\\d+$"_s).match(ip).hasMatch(), qPrintable(ip));
}

QTEST_GUILESS_MAIN(tst_ClientInformation)
#include "tst_ClientInformation.moc"
