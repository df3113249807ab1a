#pragma once

#include <QByteArray>

// A camera's whole reply read at once, by the plain rules only: a status
// line, header lines of token names and printable values, interim replies,
// then a body framed by its length, by chunks or by the close. The fuzz
// target holds the streaming reader to it wherever a reply keeps to them.
struct PlainHttpReply
{
    // False for a reply outside the plain rules, and for a redirect.
    bool plain = false;
    // The whole body arrived before the close.
    bool complete = false;
    int status = 0;
    QByteArray body;

    // The connection has been closed after `bytes`.
    static PlainHttpReply read(const QByteArray& bytes);
};
