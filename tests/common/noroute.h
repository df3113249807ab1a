#pragma once

#include <QHostAddress>
#include <QString>

// "No route": an address made unreachable by a policy rule, as when the only
// Wifi, the camera's, drops. A TCP connect() to it then fails at once with
// ENETUNREACH, inside connectToHost. Rules change only a private network
// namespace that this test process has to itself (tests/own-netns), never one
// that other tests share.
namespace NoRoute {

// Why rules cannot be changed here; empty when they can.
QString unavailableReason();

// Adds or removes the rule for one address. Adding it also checks that a
// connect() to the address now fails at once with ENETUNREACH. False with
// the reason in `error` when that cannot be done.
// With a port, only TCP connections to that port of the address are
// unreachable (one of a camera's servers gone, the others still there).
bool setUnreachable(const QHostAddress& address, bool unreachable, QString* error = nullptr, quint16 port = 0);

} // namespace NoRoute
