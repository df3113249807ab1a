/*
 * Blocks an IPv4 address, or one TCP port of it, with a policy rule set through the ip tool, and
 * checks the block with a real connect(). setUnreachable() first asks unavailableReason(), so that
 * no rule changes outside the network namespace named in the environment, then runs ip and, after
 * adding, probes the address. A rule that was added stays until a call with the same address and
 * port removes it.
 */
#include "noroute.h"

#include <QProcess>

#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Ahead of the local rule, which tests/own-netns moved back to 100.
const QString rulePreference = QStringLiteral("10");

// Fails alike when ip cannot start, needs over ten seconds, crashes or exits with a code other
// than 0; error may be null.
bool runIp(const QStringList& arguments, QString* error)
{
    QProcess ip;
    // A sanitizer preloaded into the test is not for ip.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("LD_PRELOAD"));
    ip.setProcessEnvironment(environment);
    ip.start(QStringLiteral("ip"), arguments);
    if (ip.waitForFinished(10000) && ip.exitStatus() == QProcess::NormalExit && ip.exitCode() == 0)
        return true;
    if (error)
        *error = QStringLiteral("ip %1 failed: %2").arg(arguments.join(QLatin1Char(' ')),
                                                       QString::fromLocal8Bit(ip.readAllStandardError()).trimmed());
    return false;
}

// A non-blocking connect() to a port of the address: the errno it fails with
// at once, 0 when it did not fail at once.
int immediateConnectError(const QHostAddress& address, quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return errno;
    sockaddr_in target {};
    target.sin_family = AF_INET;
    target.sin_port = htons(port);
    target.sin_addr.s_addr = htonl(address.toIPv4Address());
    const int result = ::connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof target);
    // Read before close(), which may overwrite errno. A connection still in progress counts as not
    // refused.
    const int error = result == 0 || errno == EINPROGRESS ? 0 : errno;
    ::close(fd);
    return error;
}

} // namespace

namespace NoRoute {

QString unavailableReason()
{
    const QByteArray own = qgetenv("LUMIVANTA_OWN_NETNS");
    if (own.isEmpty())
        return QStringLiteral("not in a network namespace of its own (tests/own-netns could make none here)");
    char current[64] = {};
    // readlink() adds no terminating zero, so the text is taken by its length.
    const ssize_t length = ::readlink("/proc/self/ns/net", current, sizeof current - 1);
    if (length <= 0 || QByteArray(current, int(length)) != own)
        return QStringLiteral("the network namespace is not the one tests/own-netns made for this test");
    return QString();
}

bool setUnreachable(const QHostAddress& address, bool unreachable, QString* error, quint16 port)
{
    const QString reason = unavailableReason();
    if (!reason.isEmpty() || address.protocol() != QAbstractSocket::IPv4Protocol) {
        if (error)
            *error = reason.isEmpty() ? QStringLiteral("only IPv4 addresses are made unreachable") : reason;
        return false;
    }
    // For port 80 this makes: ip rule add pref 10 unreachable to ADDRESS ipproto tcp dport 80. A
    // deletion names the same parts, so it needs the same port as the adding call.
    QStringList rule{QStringLiteral("rule"), unreachable ? QStringLiteral("add") : QStringLiteral("del"),
                     QStringLiteral("pref"), rulePreference, QStringLiteral("unreachable"), QStringLiteral("to"),
                     address.toString()};
    if (port != 0)
        rule << QStringLiteral("ipproto") << QStringLiteral("tcp") << QStringLiteral("dport") << QString::number(port);
    if (!runIp(rule, error))
        return false;
    if (!unreachable)
        return true;
    // Without a port the rule covers the whole address, so any port serves for the probe.
    const int connectError = immediateConnectError(address, port != 0 ? port : 9);
    if (connectError == ENETUNREACH)
        return true;
    if (error)
        *error = QStringLiteral("connect() to %1 did not fail at once with ENETUNREACH but with \"%2\"")
                     .arg(address.toString(), QString::fromLocal8Bit(std::strerror(connectError)));
    // The probe failed, so the rule is taken back; passing null keeps the connect() message in
    // error.
    runIp({QStringLiteral("rule"), QStringLiteral("del"), QStringLiteral("pref"), rulePreference}, nullptr);
    return false;
}

} // namespace NoRoute
