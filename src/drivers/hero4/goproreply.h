#pragma once

#include <QByteArray>
#include <QJsonDocument>

#include <optional>

// Raw replies of the camera's HTTP interface: status line, headers and body
// as received.
namespace GoProReply {

// The status code of the status line, -1 when there is none.
int statusCode(const QByteArray &raw);
// The headers have ended and the body holds every byte a Content-Length announced.
bool isComplete(const QByteArray &raw);
bool isSuccess(const QByteArray &raw);
// The JSON document of the body (from its first "{" on); none when that is
// empty or broken. Bytes without a status line count as a bare body.
std::optional<QJsonDocument> json(const QByteArray &raw);

} // namespace GoProReply
