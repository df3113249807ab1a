#pragma once

#include "simcard.h"
#include "simtypes.h"

// What both camera generations serve of their card under "/videos/DCIM/":
// files of any size streamed from disk, memory or their generator, whole or
// as one byte range.
SimReply simCardFileReply(const SimCard &card, const SimRequestRecord &request);

// The bytes of a newly recorded video: those of a video already on the card,
// so it plays, unless that one is too large to hold in memory.
QByteArray simRecordedVideoBytes(const SimCard &card);
