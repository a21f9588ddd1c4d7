/*
 * Rebuilds a decoded string by handing its own command, addresses and values back to CalcFrame,
 * the encoder.
 */
#include "calc/CorrectedFrame.h"

#include <cstddef>
#include <span>

std::optional<TFrameTexts> CorrectedFrame(const TDecodeResult& decoded) {
  const TCommand* command = decoded.Command;
  if (!decoded.Readable() || command == nullptr || !decoded.Host || !decoded.Slave) return {};
  const std::size_t count = command->Properties.size();
  if (decoded.Values.size() < count) return {};
  const TCalcResult result =
      CalcFrame(command, *decoded.Host, *decoded.Slave, std::span(decoded.Values).first(count));
  // Any failed calculation gives nothing rather than a partial frame.
  if (result.Outcome != TCalcOutcome::Success) return {};
  return result.Frame;
}
