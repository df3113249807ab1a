#pragma once

// Registers the types that the interface documents use by name under the
// module "com.vorlix" 1.0. Must run before the QML engine exists.
void registerQmlTypes();

// The types that start-up registers itself after the shared ones, among them
// the three objects that QML reaches only as context properties.
void registerApplicationTypes();
