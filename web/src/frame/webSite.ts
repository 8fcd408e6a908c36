// The product's web site and the pages of it that the interface opens in the browser. The root
// is a build setting; the default is the one config/build_settings.cmake gives the backend,
// which only lets the page open addresses under it.

export const WEB_SITE = 'https://quillmar.app/';

export const HELP_PAGES = new URL('guides/', WEB_SITE).href;
export const NOTATION_HELP = `${HELP_PAGES}#dice-notation`;

/** An address without its scheme, as the user would type it: "quillmar.app/guides/". */
export function withoutScheme(address: string): string {
  return address.replace(/^[a-z][a-z0-9+.-]*:\/\//i, '');
}
