// SPDX-License-Identifier: GPL-2.0-or-later
// One record's passes predicted for a pass request, charged to the message's budget.
#include "server/pass_prediction.h"

#include <cmath>

#include "bbs/reply_size.h"
#include "orbit/sgp4.h"

namespace server {
namespace {

constexpr std::uint64_t kLooksPerSearch = 3000;
constexpr std::uint64_t kLooksPerDay = 1200;

// Every look a window allows a search of an orbit whose looks count lookCost: enough for the
// LOS of a pass that lasts up to 30 days, and for a day of low orbits' passes per kLooksPerDay.
std::uint64_t LooksAllowed(double days, std::uint64_t lookCost) {
  return lookCost * (kLooksPerSearch + static_cast<std::uint64_t>(std::ceil(days * kLooksPerDay)));
}

}  // namespace

std::int32_t LeastElevation(const PassRequest& request, std::int32_t setting) {
  return request.minElevation >= 0 ? request.minElevation : setting;
}

std::uint64_t MostLooksOfRecord(double days) {
  return kLooksToExamine + kLooksToSetUp + LooksAllowed(days, orbit::kDeepSpaceLook);
}

Prediction PredictPasses(const PassRequest& request, const satdb::SatRecord& record,
                         orbit::PassWindow window, std::uint64_t& looksLeft) {
  Prediction prediction;
  Refusal& refusal = prediction.refusal;
  if (looksLeft < MostLooksOfRecord(window.days)) {
    refusal = Refusal::budgetSpent;
    return prediction;
  }
  looksLeft -= kLooksToExamine;
  prediction.elements = orbit::ElementsOfRecord(record);
  if (!orbit::WithinReachOfEpoch(prediction.elements.epochJulian, request.startJulian)) {
    refusal = Refusal::tooFar;
    return prediction;
  }
  looksLeft -= kLooksToSetUp;
  orbit::Sgp4Orbit model;
  if (orbit::InitOrbit(prediction.elements, model) != orbit::OrbitStatus::ok) {
    refusal = Refusal::unpredictable;
    return prediction;
  }
  prediction.highOrbit = orbit::LookCost(model) == orbit::kDeepSpaceLook;
  window.looksAllowed = LooksAllowed(window.days, orbit::LookCost(model));
  looksLeft -= window.looksAllowed;
  prediction.report = orbit::FindPasses(model, request.observer, window);
  looksLeft += window.looksAllowed - prediction.report.looks;
  if (prediction.report.outOfLooks) {
    refusal = Refusal::tooCostly;
  } else if (prediction.report.status != orbit::OrbitStatus::ok) {
    refusal = Refusal::unpredictable;
  }
  return prediction;
}

void AnswerLines(LineContext& context, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    if (bbs::Exceeds(context.state.replySize, context.state.maxReplySize)) return;
    bbs::Answer(context.reply, line);
  }
}

}  // namespace server
