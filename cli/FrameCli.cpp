#include "cli/FrameCli.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <functional>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "calc/ResultText.h"
#include "catalog/BuiltInCommands.h"
#include "catalog/NumberText.h"
#include "catalog/TextCompare.h"
#ifdef BRELVIK_HAVE_BRIDGE
#include "cli/BridgeCommand.h"
#endif
#include "cli/CliSupport.h"
#include "cli/DecodeCommand.h"
#include "cli/EncodeCommand.h"
#include "cli/ListCommand.h"
#include "cli/ListenCommand.h"
#include "cli/SendCommand.h"
#include "cli/ShowCommand.h"
#include "cli/TableCommand.h"
#include "version/Version.h"

namespace {

// The width of the help, to fit a terminal of 80 columns.
constexpr std::size_t kHelpWidth = 79;

// Returns "text" with its words wrapped onto lines of at most "width" characters where they fit.
std::string Wrapped(const std::string& text, std::size_t width) {
  std::string wrapped;
  std::size_t lineLength = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const std::size_t wordLength = end - at;
    if (lineLength > 0 && lineLength + 1 + wordLength > width) {
      wrapped += '\n';
      lineLength = 0;
    } else if (lineLength > 0) {
      wrapped += ' ';
      ++lineLength;
    }
    wrapped.append(text, at, wordLength);
    lineLength += wordLength;
    at = end + 1;
  }
  return wrapped;
}

// CLI11's help, with the description of every option wrapped beside its name.
class TWrappingFormatter : public CLI::Formatter {
 public:
  std::string make_option_desc(const CLI::Option* option) const override {
    return Wrapped(CLI::Formatter::make_option_desc(option), kHelpWidth - get_column_width());
  }
};

// The lines of the top level's "Exit codes:" that only the bridge gives, where it is built.
#ifdef BRELVIK_HAVE_BRIDGE
constexpr std::string_view kBridgeExitCodes =
    "\n"
    "  82  bridge: the broker refused the login\n"
    "  83  bridge: TLS with the broker failed";
#else
constexpr std::string_view kBridgeExitCodes;
#endif

// Returns the subcommand of "app" called "name", or null.
CLI::App* FindSubcommand(const CLI::App& app, const std::string& name) {
  try {
    return app.get_subcommand(name);
  } catch (const CLI::OptionNotFound&) {
    return nullptr;
  }
}

void SetupHelp(CLI::App& app, TCliContext& context) {
  CLI::App* help = app.add_subcommand("help", "Print the help of brelvik-frame or of one command");
  auto topic = std::make_shared<std::optional<std::string>>();
  help->add_option("COMMAND", *topic, "The command whose help to print, e.g. encode");
  help->footer(
      "Prints the same as --help.\n\n"
      "Examples:\n"
      "  brelvik-frame help\n"
      "  brelvik-frame help encode");
  SetAction(
      *help, context,
      [&app, &context, topic] {
        if (!*topic) {
          // The top level's own help: App::help() would hand over to the chosen "help" command.
          context.Out << app.get_formatter()->make_help(&app, app.get_name(),
                                                        CLI::AppFormatMode::Normal);
          return kExitSuccess;
        }
        const CLI::App* command = FindSubcommand(app, **topic);
        if (command == nullptr) throw TUsageError("unknown command " + Echo(**topic));
        context.Out << command->help(app.get_name());
        return kExitSuccess;
      },
      "printing the help");
}

// Returns "args" in the order CLI11 takes them, last first, with two mendings. CLI11 reads
// "--host=" as an option still waiting for its value and takes the next argument: it becomes
// "--host" "", the empty text the user gave. And CLI11 hands everything after a "--" to the top
// level once the subcommand's positionals have one value each, so "encode NAME 1 -- 2" would
// fail: the first "--" after the subcommand is taken out here instead, and every argument after
// it must be a value, which never starts with a dash unless it is a negative number.
std::vector<std::string> ArgumentStack(const CLI::App& app, const std::vector<std::string>& args) {
  std::vector<std::string> stack;
  bool afterSubcommand = false;
  bool valuesOnly = false;
  for (const std::string& arg : args) {
    if (valuesOnly) {
      if (arg.starts_with('-') && !ReadCommandLineValue(arg)) {
        throw TUsageError(Echo(arg) +
                          " after \"--\" is not a value: a value is a number or an "
                          "option's label");
      }
      stack.push_back(arg);
    } else if (arg == "--" && afterSubcommand) {
      valuesOnly = true;
    } else if (arg.starts_with("--") && arg.size() > 3 && arg.find('=') == arg.size() - 1) {
      stack.push_back(arg.substr(0, arg.size() - 1));
      stack.emplace_back();
    } else {
      afterSubcommand = afterSubcommand || (!arg.starts_with('-') && FindSubcommand(app, arg));
      stack.push_back(arg);
    }
  }
  std::ranges::reverse(stack);
  return stack;
}

// Returns "args" with every "/?" before a "--", the help switch of Windows programs, as "--help".
std::vector<std::string> WithWindowsHelpSwitch(std::vector<std::string> args) {
  for (std::string& arg : args) {
    if (arg == "--") break;
    if (arg == "/?") arg = "--help";
  }
  return args;
}

// The subcommand whose help an error points to: the one that "args" name first, before any
// "--"; null for the top level, and for "help", whose errors are about the top level's commands.
const CLI::App* ChosenSubcommand(const CLI::App& app, const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--") break;
    if (arg.starts_with('-')) continue;
    const CLI::App* command = FindSubcommand(app, arg);
    return command != nullptr && command->get_name() != "help" ? command : nullptr;
  }
  return nullptr;
}

// The first argument that is no option, before any "--", when it names no subcommand.
const std::string* UnknownSubcommand(const CLI::App& app, const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--") break;
    if (arg.starts_with('-')) continue;
    return FindSubcommand(app, arg) == nullptr ? &arg : nullptr;
  }
  return nullptr;
}

// A sentence of CLI11's starts with a capital; the messages of the command line start small,
// unless the word is a name in capitals such as "NAME".
std::string AsMessage(std::string text) {
  const auto isCapital = [](char c) { return c >= 'A' && c <= 'Z'; };
  if (text.size() >= 2 && isCapital(text[0]) && !isCapital(text[1])) {
    text[0] = AsciiLower(text[0]);
  }
  return text;
}

// Writes "message" in the one form of every error, with the hint to the help of "command": on one
// line, whatever it holds.
void ReportError(std::ostream& err, const std::string& message, const CLI::App* command) {
  err << kProgramName << ": " << EchoMessage(message) << '\n'
      << "Try '" << kProgramName << (command != nullptr ? " " + command->get_name() : "")
      << " --help' for more information.\n";
}

// Makes "app" the top level of brelvik-frame, with every subcommand set up to run with "context".
void SetupApp(CLI::App& app, TCliContext& context) {
  app.name(kProgramName);
  app.formatter(std::make_shared<TWrappingFormatter>());
  app.set_version_flag("--version", std::string(kProgramName) + " " + BRELVIK_VERSION);
  app.require_subcommand(1);
  SetupList(app, context);
  SetupShow(app, context);
  SetupEncode(app, context);
  SetupDecode(app, context);
  SetupTable(app, context);
  SetupSend(app, context);
  SetupListen(app, context);
#ifdef BRELVIK_HAVE_BRIDGE
  SetupBridge(app, context);
#endif
  SetupHelp(app, context);
  const bool windows = context.Platform == TPlatform::Windows;
  app.footer(
      std::string(
          windows ? "Every command takes --help, or /?, e.g. 'brelvik-frame encode --help', and\n"
                  : "Every command takes --help, e.g. 'brelvik-frame encode --help', and\n") +
      "'brelvik-frame help encode' prints the same.\n\n"
      "Examples:\n"
      "  brelvik-frame list\n"
      "  brelvik-frame show CTRL_POSITION\n"
      "  brelvik-frame encode --loxone CTRL_POSITION 2 STOP\n"
      "  brelvik-frame decode " +
      HelpDecodeExample(context.Platform) +
      "\n"
      "  " +
      HelpTableExample(context.Platform) +
      "\n"
      "  brelvik-frame table --format loxone --channel-names names.txt > brelvik.xml\n"
      "  brelvik-frame send CTRL_POSITION 2 STOP --port " +
      HelpPortExample(context.Platform) +
      "\n"
      "  brelvik-frame listen --port " +
      HelpPortExample(context.Platform) +
      "\n\n"
      "Exit codes:\n"
      "  0   done; decode: every string is valid\n"
      "  1   encode: the inputs cannot be encoded; decode: a string has a problem\n"
      "  2   usage error: unknown command or option, a value that is not allowed;\n"
      "      decode: a string cannot be read\n"
      "  66  send, listen: no such port\n"
      "  68  send, listen: the host of the gateway is unknown\n"
      "  69  send, listen: the port or the gateway refuses a setting, or it is no\n"
      "      serial port\n"
      "  71  out of memory\n"
      "  74  the output cannot be written (stdout closed, disk full, broken pipe);\n"
      "      decode: standard input cannot be read; table: the channel-names file\n"
      "      cannot be read; send, listen: the port went away or failed, or the\n"
      "      connection to the gateway was closed or reset\n"
      "  75  send, listen: another program holds the port\n"
      "  76  send, listen: the gateway did not answer the RFC 2217 negotiation, or\n"
      "      refused it\n"
      "  77  send, listen: permission denied\n"
      "  79  send, listen: the gateway refused the connection\n"
      "  80  send, listen: the gateway's host or network cannot be reached\n"
      "  81  send, listen: the gateway did not answer the connection in time" +
      std::string(kBridgeExitCodes));
}

// Parses "args" with "app"; help and version are printed here.
void Parse(CLI::App& app, TCliContext& context, const std::vector<std::string>& args) {
  try {
    app.parse(ArgumentStack(app, args));
  } catch (const CLI::ParseError& error) {
    const bool success = error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success);
    // Help and version are "errors" of CLI11 that print what was asked for and succeed. Any other
    // quotes the arguments as they were typed.
    if (!success) throw TUsageError(EchoMessage(AsMessage(error.what()), args));
    app.exit(error, context.Out, context.Err);
  } catch (const std::bad_alloc&) {
    throw TOutOfMemory("reading the arguments");
  }
}

// Parses "args" with "app" and runs the subcommand chosen; writes an error of either to "err" with
// the hint to the help of "chosen", and returns the exit code.
int ParseAndRun(CLI::App& app, TCliContext& context, const std::vector<std::string>& args,
                const CLI::App* chosen) {
  try {
    if (const std::string* unknown = UnknownSubcommand(app, args)) {
      throw TUsageError("unknown command " + Echo(*unknown));
    }
    Parse(app, context, args);
    return context.Action ? context.Action() : kExitSuccess;
  } catch (const TCliError& error) {
    ReportError(context.Err, error.what(), chosen);
    return error.ExitCode();
  } catch (const TOutOfMemory& error) {
    ReportOutOfMemory(context.Err, error);
    return kExitOutOfMemory;
  }
}

// Runs brelvik-frame as RunFrameCli does, but memory that runs out while it starts up escapes.
int RunCommandLine(std::vector<std::string> args, std::istream& in, std::ostream& out,
                   std::ostream& err, TPlatform platform) {
  if (platform == TPlatform::Windows) args = WithWindowsHelpSwitch(std::move(args));
  TListCommands commands;
  AddBuiltInCommands(commands);
  TCliContext context{commands, in, out, err, {}, platform};
  CLI::App app{
      "Composes RS485 command frames for the Veltram Brelvik transmitter and their\n"
      "escaped Loxone strings."};
  SetupApp(app, context);

  errno = 0;
  const CLI::App* chosen = ChosenSubcommand(app, args);
  const int code = ParseAndRun(app, context, args, chosen);
  out.flush();
  // Memory that ran out may have left the output unwritten: that is said already.
  if (!out && code != kExitOutOfMemory) {
    const int cause = errno;
    ReportError(err,
                std::string("cannot write the output") +
                    (cause != 0 ? std::string(": ") + std::generic_category().message(cause)
                                : std::string()),
                chosen);
    return kExitWriteError;
  }
  return code;
}

}  // namespace

int RunFrameCli(std::vector<std::string> args, std::istream& in, std::ostream& out,
                std::ostream& err, TPlatform platform) {
  try {
    return RunCommandLine(std::move(args), in, out, err, platform);
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory(err, TOutOfMemory("starting"));
    return kExitOutOfMemory;
  }
}
