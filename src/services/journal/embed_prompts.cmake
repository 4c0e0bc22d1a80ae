# Writes each FOLDER/<name>.txt of NAMES into OUTPUT as the body of journal_prompt_text's switch,
# byte for byte (the files hold no final line break of their own).
set(cases "")
foreach(name IN LISTS NAMES)
  file(READ ${FOLDER}/${name}.txt text)
  # journal_system -> JournalSystem
  string(REGEX MATCHALL "[a-z]+" words ${name})
  set(enumerator "")
  foreach(word IN LISTS words)
    string(SUBSTRING ${word} 0 1 first)
    string(SUBSTRING ${word} 1 -1 rest)
    string(TOUPPER ${first} first)
    string(APPEND enumerator ${first}${rest})
  endforeach()
  string(APPEND cases "    case JournalPrompt::${enumerator}:\n      return R\"JOURNAL_PROMPT(${text})JOURNAL_PROMPT\";\n")
endforeach()
file(WRITE ${OUTPUT}
  "#include \"services/journal/journal_prompts.h\"\n\n"
  "namespace tavrelo::journal {\n\n"
  "std::string_view journal_prompt_text(JournalPrompt prompt) {\n"
  "  switch (prompt) {\n"
  "${cases}"
  "  }\n"
  "  return {};\n"
  "}\n\n"
  "}  // namespace tavrelo::journal\n")
