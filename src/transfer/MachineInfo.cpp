/*
 * Gathers this computer's identity from Linux sources for the client-information text. The file
 * readers go through sysPath, so setSystemRoot can point the /sys, /proc and /run reads at a test
 * tree; uname, getpwuid, QHostInfo and the other calls are not redirected. Adapters come from
 * /sys/class/net, are filtered to the Ethernet-like type, sorted by interface index and given a
 * formatted address or "mac not found", and both MAC getters pick from that list.
 */
#include "transfer/MachineInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QSysInfo>

#include <pwd.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QString g_root;

QString sysPath(const QString &absolute)
{
    // With the root "/tmp/t", "/sys/class/net" becomes "/tmp/t/sys/class/net"; cleanPath removes a
    // doubled slash when the root ends in one.
    return g_root.isEmpty() ? absolute : QDir::cleanPath(g_root + absolute);
}

QString readSmallFile(const QString &absolute)
{
    QFile f(sysPath(absolute));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // At most 64 KiB is read. A missing or unreadable file gives the empty text, which the callers
    // here treat as "not found".
    return QString::fromUtf8(f.read(64 * 1024));
}

const QString kNotFound = u"mac not found"_s;
const QString kIgnoredMac = u"00-00-00-00-01-01"_s;

struct Adapter {
    QString name;
    int index = 0;
    QString mac; // formatted, or "mac not found"
};

// Network adapters in interface order, loopback and non-Ethernet-like devices excluded.
QList<Adapter> adapters()
{
    QList<Adapter> list;
    const QDir dir(sysPath(u"/sys/class/net"_s));
    if (dir.exists()) {
        for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System)) {
            const QString base = u"/sys/class/net/"_s + name + u'/';
            if (readSmallFile(base + u"type"_s).trimmed() != u"1") // ARPHRD_ETHER (wired and wireless)
                continue;
            Adapter a;
            a.name = name;
            a.index = readSmallFile(base + u"ifindex"_s).trimmed().toInt();
            a.mac = MachineInfo::formatMac(readSmallFile(base + u"address"_s).trimmed());
            list.append(a);
        }
        // The folder lists names alphabetically; sorting by ifindex gives the interface order that
        // the position limits of firstAdapterMac count in.
        std::sort(list.begin(), list.end(), [](const Adapter &x, const Adapter &y) { return x.index < y.index; });
    } else if (g_root.isEmpty()) {
        for (const QNetworkInterface &i : QNetworkInterface::allInterfaces()) {
            if (i.type() == QNetworkInterface::Loopback)
                continue;
            list.append({i.name(), i.index(), MachineInfo::formatMac(i.hardwareAddress())});
        }
    }
    for (Adapter &a : list) {
        // An unparsable or all-zero address becomes the "mac not found" marker, which
        // firstAdapterMac passes over.
        if (a.mac.isEmpty() || a.mac == u"00-00-00-00-00-00")
            a.mac = kNotFound;
    }
    return list;
}

QString firstAdapterMac(int positions)
{
    const QList<Adapter> list = adapters();
    // Only the first `positions` entries are looked at, not the first `positions` that have an
    // address. With eth0 at "mac not found" and wlan0 after it, positions 1 gives the empty text.
    for (int i = 0; i < positions && i < list.size(); ++i) {
        if (list[i].mac != kNotFound && list[i].mac != kIgnoredMac)
            return list[i].mac;
    }
    return {};
}

QString defaultRouteInterface()
{
    const QStringList lines = readSmallFile(u"/proc/net/route"_s).split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList cols = lines[i].split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts);
        if (cols.size() < 8)
            continue;
        bool ok = false;
        const uint flags = cols[3].toUInt(&ok, 16);
        if (cols[1] == u"00000000" && cols[7] == u"00000000" && ok && (flags & 0x1))
            return cols[0];
    }
    return {};
}

QString udevProperty(const QString &device, const QString &key)
{
    // The device's "major:minor" text names its udev database file, /run/udev/data/b<major:minor>,
    // whose property lines read "E:KEY=value".
    const QString dev = readSmallFile(u"/sys/block/"_s + device + u"/dev"_s).trimmed();
    if (dev.isEmpty())
        return {};
    const QString data = readSmallFile(u"/run/udev/data/b"_s + dev);
    const QString prefix = u"E:"_s + key + u'=';
    for (const QString &line : data.split(u'\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    }
    return {};
}

} // namespace

namespace MachineInfo {

void setSystemRoot(const QString &root)
{
    g_root = root;
}

QString formatMac(const QString &address)
{
    // ':' and '-' separators and one- or two-digit octets are accepted, so "a:b:c:d:e:f" gives
    // "0A-0B-0C-0D-0E-0F". Five or seven parts, or a part such as "100", give the empty text.
    const QStringList parts = address.trimmed().split(QRegularExpression(u"[:-]"_s));
    if (parts.size() != 6)
        return {};
    QStringList out;
    for (const QString &p : parts) {
        bool ok = false;
        const uint v = p.toUInt(&ok, 16);
        if (!ok || v > 255 || p.size() > 2)
            return {};
        out << u"%1"_s.arg(v, 2, 16, QChar(u'0')).toUpper();
    }
    return out.join(u'-');
}

QString clientVersion()
{
    const QStringList parts = QStringLiteral(KELVORA_VERSION_STRING).split(u'.');
    QStringList numbers;
    for (int i = 0; i < 4; ++i)
        numbers << QString::number(i < parts.size() ? parts[i].toInt() : 0);
    return numbers.join(u'.');
}

qint64 clientFileSize()
{
    if (!QCoreApplication::instance())
        return 0;
    const QFileInfo info(QCoreApplication::applicationFilePath());
    return info.isFile() ? info.size() : 0;
}

QString clientIpAddress()
{
    // The host name goes through the system resolver, which can block. IPv6-only results give the
    // empty text.
    const QHostInfo info = QHostInfo::fromName(QHostInfo::localHostName());
    for (const QHostAddress &a : info.addresses()) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol)
            return a.toString();
    }
    return {};
}

QString adapterMacAddress()
{
    return firstAdapterMac(5);
}

QString activeMacAddress()
{
    const QString iface = defaultRouteInterface();
    if (!iface.isEmpty()) {
        // The sysfs address is preferred, and Qt is asked only on the real root. A zero or ignored
        // address falls through to the adapter list, which is scanned one position further than in
        // adapterMacAddress.
        QString mac = formatMac(readSmallFile(u"/sys/class/net/"_s + iface + u"/address"_s).trimmed());
        if (mac.isEmpty() && g_root.isEmpty())
            mac = formatMac(QNetworkInterface::interfaceFromName(iface).hardwareAddress());
        if (!mac.isEmpty() && mac != kIgnoredMac && mac != u"00-00-00-00-00-00")
            return mac;
    }
    return firstAdapterMac(6);
}

QString osVersion()
{
    struct utsname u = {};
    if (uname(&u) != 0)
        return {};
    static const QRegularExpression re(u"^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?"_s);
    const auto m = re.match(QString::fromLocal8Bit(u.release));
    if (!m.hasMatch())
        return {};
    return u"3.%1.%2.%3"_s.arg(m.captured(1).toInt()).arg(m.captured(2).toInt()).arg(m.captured(3).toInt());
}

QString userName()
{
    if (const passwd *pw = getpwuid(geteuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

QString domainName()
{
    char buffer[256] = {};
    // One byte is held back so the zero-filled buffer stays terminated even when the name fills
    // it.
    if (getdomainname(buffer, sizeof buffer - 1) != 0)
        return {};
    const QString d = QString::fromLocal8Bit(buffer).trimmed();
    return d == u"(none)" ? QString() : d;
}

QString computerName()
{
    return QSysInfo::machineHostName();
}

QString volumeSerialNumber()
{
    struct statvfs st = {};
    if (statvfs(QFile::encodeName(QDir::homePath()).constData(), &st) != 0)
        return {};
    // Only the low 32 bits of the file-system id are kept, as eight upper-case hex digits with
    // leading zeros.
    return u"%1"_s.arg(quint32(st.f_fsid & 0xFFFFFFFFu), 8, 16, QChar(u'0')).toUpper();
}

QString vmCode()
{
    QString text;
    // A missing DMI file adds only a space. The joined text is lower-cased, so the hints match as
    // substrings whatever their capitalisation.
    for (const char16_t *f :
        {u"sys_vendor", u"product_name", u"product_version", u"board_vendor", u"bios_vendor", u"chassis_vendor"})
        text += readSmallFile(u"/sys/class/dmi/id/"_s + QString::fromUtf16(f)) + u' ';
    text = text.toLower();
    for (const char16_t *hint : {u"vmware", u"vbox", u"virtual", u"qemu", u"sandbox"}) {
        if (text.contains(QString::fromUtf16(hint)))
            return u"1"_s;
    }
    return u"0"_s;
}

QString physicalSerialNo()
{
    const QDir dir(sysPath(u"/sys/block"_s));
    // Devices are tried in name order, so sda is tried before sdb and the first disk with a serial
    // wins.
    QStringList devices = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QString &device : devices) {
        // Loop, RAM, device-mapper and other virtual block devices have no physical disk.
        const QString target = QFileInfo(dir.filePath(device)).symLinkTarget();
        if (target.contains(u"/devices/virtual/"_s) || device.startsWith(u"loop"_s) || device.startsWith(u"ram"_s)
            || device.startsWith(u"zram"_s) || device.startsWith(u"dm-"_s) || device.startsWith(u"sr"_s))
            continue;
        QString serial = readSmallFile(u"/sys/block/"_s + device + u"/device/serial"_s).trimmed();
        if (serial.isEmpty())
            serial = udevProperty(device, u"ID_SERIAL_SHORT"_s).trimmed();
        if (!serial.isEmpty())
            return serial.left(20).trimmed();
    }
    return {};
}

} // namespace MachineInfo
