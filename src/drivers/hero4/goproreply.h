#pragma once

#include <QByteArray>
#include <QJsonDocument>

#include <optional>

// Raw replies of the camera's HTTP interface: status line, headers and body
// as received.
namespace GoProReply {

// The JSON document of the body (from its first "{" on); none when that is
// empty or broken. Bytes without a status line count as a bare body.
std::optional<QJsonDocument> json(const QByteArray &raw);

} // namespace GoProReply
