# Writes INPUT (the picker script) into OUTPUT as a C++ raw string constant.
file(READ ${INPUT} script)
set(delimiter "PICKER_JS")
file(WRITE ${OUTPUT}
  "#include \"snippet_engine/inspect/picker/picker_script.h\"\n\n"
  "namespace tavrelo::inspect {\n\n"
  "std::string_view picker_script() {\n"
  "  static constexpr char kScript[] = R\"${delimiter}(${script})${delimiter}\";\n"
  "  return {kScript, sizeof(kScript) - 1};\n"
  "}\n\n"
  "}  // namespace tavrelo::inspect\n")
