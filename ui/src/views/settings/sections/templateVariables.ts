// The template variables the settings page lists: each one's form as written in a snippet, and
// the translation key of its description.
export const TEMPLATE_VARIABLES: readonly (readonly [form: string, descriptionKey: string])[] = [
  ['#{clipboard}', 'descClipboard'],
  ['#{selection}', 'descSelection'],
  ['#{dateTime:FMT}', 'descDateTime'],
  ['#{input:NAME|DEFAULT}', 'descInput'],
  ['#{ai:PROMPT}', 'descAi'],
  ['#{datetime_adv:format|shift|locale|tz}', 'descDateTimeAdv'],
  ['#{cursor}', 'descCursor'],
  ['#{random:A|B}', 'descRandom'],
  ['#{snippet:KEYWORD}', 'descSnippet'],
  ['#{script:CODE}', 'descScript'],
  ['#{inspect:…}', 'descInspect'],
  ['#{browser_url}', 'descBrowserUrl'],
  ['#{password:N}', 'descPassword'],
];
