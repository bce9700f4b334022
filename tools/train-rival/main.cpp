// velmora-train-rival: trains the Very Hard rival's weight table, or
// evaluates a table against Hard and Medium. Never run by the tests.
//
//   velmora-train-rival train [--out FILE] [--generations N] [--threads N] ...
//   velmora-train-rival evaluate [--weights FILE] [--maps N] [--threads N]

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include "tools/train-rival/evaluation.h"
#include "tools/train-rival/parallel_for.h"
#include "tools/train-rival/trainer.h"
#include "tools/train-rival/weight_file.h"

namespace velmora::train {
namespace {

// Holds the options of both modes. An empty `weights` makes Evaluate use the built-in Very Hard
// player, and the thread count lives in `training` although evaluation uses it too.
struct Arguments {
  std::string mode;
  std::string out = "core/very_hard_weights.inc";
  std::string weights;
  std::size_t maps = 200;
  TrainingOptions training;
};

// Accepts a decimal number that fills the text up to its end and lies in low .. high, both
// included. "12x" fails at the x and "" fails because nothing was read. An overflowing number
// comes back from strtoll as the extreme long long value, which the callers' ranges reject.
// `value` is left untouched on failure.
bool ParseNumber(const char* text, long long low, long long high, long long& value) {
  char* end = nullptr;
  const long long parsed = std::strtoll(text, &end, 10);
  if (end == text || *end != '\0' || parsed < low || parsed > high) return false;
  value = parsed;
  return true;
}

// The range is open, so 0 and 100 are refused, and NaN fails the comparisons. Unlike ParseNumber
// it writes `value` even when it returns false; Parse then drops the whole Arguments object, so
// the stray value goes nowhere.
bool ParseReal(const char* text, double& value) {
  char* end = nullptr;
  value = std::strtod(text, &end);
  return end != text && *end == '\0' && value > 0.0 && value < 100.0;
}

// Returns nothing for any bad command line, which main answers with the usage text. Flags may come
// in any order, and a repeated flag overwrites the earlier value.
std::optional<Arguments> Parse(int argc, char** argv) {
  if (argc < 2) return std::nullopt;
  Arguments args;
  args.mode = argv[1];
  // Set before the loop so that --threads can replace it.
  args.training.threads = DefaultThreads();
  for (int i = 2; i < argc; ++i) {
    const std::string flag = argv[i];
    // There are no flags without a value, so a flag in last place is an error. The value is then
    // taken whatever it looks like, even if it starts with dashes.
    if (i + 1 >= argc) return std::nullopt;
    const char* value = argv[++i];
    long long number = 0;
    TrainingOptions& t = args.training;
    // A flag's name and its number are tested in the same condition. With `--maps 0` the name fits
    // but the number does not, so the chain runs on to the final else and the command line is
    // refused.
    if (flag == "--out") {
      args.out = value;
    } else if (flag == "--weights") {
      args.weights = value;
    } else if (flag == "--maps" && ParseNumber(value, 1, 1000000, number)) {
      args.maps = static_cast<std::size_t>(number);
    } else if (flag == "--threads" && ParseNumber(value, 1, 1024, number)) {
      t.threads = static_cast<unsigned>(number);
    } else if (flag == "--seed" && ParseNumber(value, 0, 0xFFFFFFFFll, number)) {
      // The upper bound is the largest 32-bit unsigned value, so the cast loses nothing.
      t.seed = static_cast<std::uint32_t>(number);
    } else if (flag == "--generations" && ParseNumber(value, 1, 1000000, number)) {
      t.generations = static_cast<int>(number);
    } else if (flag == "--pairs" && ParseNumber(value, 1, 10000, number)) {
      t.pairs = static_cast<int>(number);
    } else if (flag == "--train-maps" && ParseNumber(value, 1, 10000, number)) {
      t.maps = static_cast<int>(number);
    } else if (flag == "--medium-maps" && ParseNumber(value, 0, 10000, number)) {
      t.mediumMaps = static_cast<int>(number);
    } else if (flag == "--large-maps" && ParseNumber(value, 0, 10000, number)) {
      t.largeMaps = static_cast<int>(number);
    } else if (flag == "--crown-maps" && ParseNumber(value, 0, 10000, number)) {
      t.crownMaps = static_cast<int>(number);
    } else if (flag == "--seat-maps" && ParseNumber(value, 0, 10000, number)) {
      t.seatMaps = static_cast<int>(number);
    } else if (flag == "--small-turn-maps" && ParseNumber(value, 0, 10000, number)) {
      t.smallTurnMaps = static_cast<int>(number);
    } else if (flag == "--real-time" && ParseNumber(value, 0, 1, number)) {
      t.realTime = number != 0;
    } else if (flag == "--start") {
      t.start = value;
    } else if (flag == "--validation-maps" && ParseNumber(value, 1, 100000, number)) {
      t.validationMaps = static_cast<int>(number);
    } else if (flag == "--validate-every" && ParseNumber(value, 1, 1000000, number)) {
      t.validateEvery = static_cast<int>(number);
    } else if (flag == "--share-weight" && ParseReal(value, t.shareWeight)) {
    } else if (flag == "--final-rate" && ParseReal(value, t.finalRate)) {
    } else if (flag == "--sigma" && ParseReal(value, t.sigma)) {
    } else if (flag == "--learning-rate" && ParseReal(value, t.learningRate)) {
    } else {
      // Reached by unknown flags and by values that failed their check. The four branches above
      // are empty because ParseReal has already stored the number.
      return std::nullopt;
    }
  }
  // Checked once here, which lets main treat a mode other than "train" as "evaluate".
  if (args.mode != "train" && args.mode != "evaluate") return std::nullopt;
  return args;
}

// Describes a run in words for the head of the weight file. It depends on the options alone, so
// the same options give the same text.
std::string TrainingNote(const TrainingOptions& t) {
  // Starts as an empty string, so the %s below adds nothing when there are no such maps.
  char turnsOnly[120] = "";
  if (t.smallTurnMaps > 0) {
    std::snprintf(turnsOnly, sizeof turnsOnly, "\nand %d further small maps against Hard, always in turns",
                  t.smallTurnMaps);
  }
  char text[900];
  // snprintf cuts the text at the buffer's size, so a very long start path shortens the note
  // instead of overrunning it.
  std::snprintf(text, sizeof text,
                "Training run: seed %u, %d generations of %d antithetic pairs; a generation\n"
                "plays %d small maps against Hard (%d also against Medium), %d large and %d\n"
                "crowned one-rival maps and %d maps of several rivals%s%s; sigma %g,\n"
                "learning rate %g falling to %g of it, %d validation maps.%s%s",
                t.seed, t.generations, t.pairs, t.maps, t.mediumMaps, t.largeMaps, t.crownMaps,
                t.seatMaps, t.realTime ? ", every second map in real time" : "", turnsOnly, t.sigma,
                t.learningRate, t.finalRate, t.validationMaps, t.start.empty() ? "" : "\nStarted from ",
                t.start.c_str());
  return text;
}

int Train(const Arguments& args) {
  TrainingOptions options = args.training;
  // The best table so far is kept in the output file as the run goes, each
  // time as the run of that many generations would write it.
  options.onValidated = [&](const WeightTable& best, int generation) {
    // Changing the generation count in a copy makes a table saved after generation 40 of a
    // 200-generation run carry a note that says 40. The options of the running training stay as
    // they are.
    TrainingOptions shorter = args.training;
    shorter.generations = generation;
    WriteWeightFile(args.out, best, TrainingNote(shorter));
  };
  const std::optional<WeightTable> trained = TrainWeights(options, std::cerr);
  if (!trained) {
    std::cerr << "cannot read a table of 1829 values from " << args.training.start << "\n";
    return 1;
  }
  const WeightTable& table = *trained;
  // Replaces the last interim table with the final one, whose note names the full generation
  // count. A failure here ends the program with code 1.
  if (!WriteWeightFile(args.out, table, TrainingNote(args.training))) {
    std::cerr << "cannot write " << args.out << "\n";
    return 1;
  }
  std::cerr << "wrote " << args.out << "\n";
  return 0;
}

// The report goes to standard output and errors to standard error, so the report can be redirected
// by itself.
int Evaluate(const Arguments& args) {
  if (args.weights.empty()) {
    // A null network sends the seat through the game's own rival code at this difficulty.
    PrintEvaluation(std::cout, SeatPlayer{kVeryHard, nullptr}, args.maps, args.training.threads);
    return 0;
  }
  const std::optional<WeightTable> table = ReadWeightFile(args.weights);
  if (!table) {
    std::cerr << "cannot read a table of 1829 values from " << args.weights << "\n";
    return 1;
  }
  // SeatPlayer keeps a bare pointer to this network, so it has to outlive the PrintEvaluation
  // call, including the matches played on other threads.
  const PolicyNetwork net = LoadPolicyNetwork(*table);
  PrintEvaluation(std::cout, SeatPlayer{kVeryHard, &net}, args.maps, args.training.threads);
  return 0;
}

}  // namespace
}  // namespace velmora::train

// Exit codes are 0 for success, 1 for a weight file that could not be read or written, and 2 for a
// bad command line.
int main(int argc, char** argv) {
  using namespace velmora::train;
  const std::optional<Arguments> args = Parse(argc, argv);
  if (!args) {
    // A default-constructed object supplies the printed defaults, so they follow the struct when
    // its values change.
    const TrainingOptions d;
    std::fprintf(stderr,
                 "defaults: --seed %u --generations %d --pairs %d --train-maps %d --medium-maps %d\n"
                 "  --large-maps %d --crown-maps %d --seat-maps %d --small-turn-maps %d --real-time %d\n"
                 "  --validation-maps %d --validate-every %d --sigma %g --learning-rate %g\n"
                 "  --final-rate %g --share-weight %g\n",
                 d.seed, d.generations, d.pairs, d.maps, d.mediumMaps, d.largeMaps, d.crownMaps, d.seatMaps,
                 d.smallTurnMaps, d.realTime ? 1 : 0, d.validationMaps, d.validateEvery, d.sigma,
                 d.learningRate, d.finalRate, d.shareWeight);
    std::cerr << "usage: velmora-train-rival train [--out FILE] [--generations N] [--pairs N]\n"
                 "         [--train-maps N] [--medium-maps N] [--large-maps N] [--crown-maps N]\n"
                 "         [--seat-maps N] [--small-turn-maps N] [--real-time 0|1] [--start FILE]\n"
                 "         [--validation-maps N] [--sigma X] [--validate-every N] [--share-weight X]\n"
                 "         [--learning-rate X] [--final-rate X] [--seed N] [--threads N]\n"
                 "       velmora-train-rival evaluate [--weights FILE] [--maps N] [--threads N]\n";
    return 2;
  }
  return args->mode == "train" ? Train(*args) : Evaluate(*args);
}
