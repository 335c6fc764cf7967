#include "app/EndSignals.h"

struct EndSignals::Pipe {};

EndSignals::EndSignals(QObject* parent) : QObject(parent) {}

EndSignals::~EndSignals() = default;

void EndSignals::endAsUncaught(int) {}
