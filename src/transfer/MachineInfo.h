#pragma once

#include <QString>
#include <QStringList>

// What the client-information text and the main window tell the administration about this
// computer, gathered from Linux: interfaces from /sys/class/net and /proc/net/route, disks from
// /sys/block and the udev database, the virtual-machine hint from /sys/class/dmi/id. Nothing is
// sent anywhere to find these out. A value that cannot be found is the empty text.
namespace MachineInfo {

// "major.minor.release.build" of this program.
QString clientVersion();
// Size in bytes of the running program file; 0 when it cannot be read.
qint64 clientFileSize();
// The first IPv4 address the local host name resolves to, dotted decimal.
QString clientIpAddress();
// The first of the first five network adapters (loopback excluded, in interface order) with
// a real hardware address, as "AA-BB-CC-DD-EE-FF"; "00-00-00-00-01-01" is passed over.
QString adapterMacAddress();
// The hardware address of the interface that holds the default route; when there is none (or
// it reads "00-00-00-00-01-01"), the first of the first six adapters with an address.
QString activeMacAddress();
// "platform.major.minor.build": platform 3 (no Windows platform number, so the services can
// tell a Linux client apart), then the kernel release numbers from uname.
QString osVersion();
QString userName();
// The NIS/YP domain of the host ("(none)" counts as empty).
QString domainName();
QString computerName();
// "%8.8X" of the file-system id of the volume that holds the home folder.
QString volumeSerialNumber();
// "1" when the firmware names a virtual machine (vmware, vbox, virtual, qemu, sandbox), else "0".
QString vmCode();
// Serial number of the first physical disk, at most 20 characters, trimmed.
QString physicalSerialNo();

// Tests point the /proc, /sys and /run readers at a prepared tree; empty restores "/".
void setSystemRoot(const QString &root);

// "aa:bb:cc:dd:ee:ff" -> "AA-BB-CC-DD-EE-FF"; empty for anything that is not six octets.
QString formatMac(const QString &address);

} // namespace MachineInfo
