#pragma once

#include <QList>

class AbstractIPCamera;
class AddCameraInstruction;
class QObject;

// The wizard pages that set up a camera of the HERO4 generation and later:
// Wifi pairing mode, the camera's Wifi, joining it by hand, pairing and the
// camera's name, linked in that order. Never empty.
QList<AddCameraInstruction*> createWifiPairInstructions(AbstractIPCamera* camera, QObject* parent);

// Whether a pairing code may be sent: 4 to 6 digits where the model asks for
// one, nothing where it pairs without.
bool isAcceptablePairingPin(const QString& pin, bool modelUsesPin);
