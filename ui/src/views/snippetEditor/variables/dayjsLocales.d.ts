// The date library ships its locale files without declarations; each one registers itself and
// exports its locale record (the library's global ILocale).
declare module 'dayjs/locale/*.js' {
  const locale: ILocale;
  export default locale;
}
