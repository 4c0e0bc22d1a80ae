// The maker's website and contact channels, as the build knows them. The website is the build's
// maker host; the support page's ticket service may be another for a run (see support/ticket.ts).

export const MAKER_WEBSITE = 'https://tavrelo.app';
export const MAKER_GITHUB_PROFILE = 'https://github.com/tavrelo';
export const SUPPORT_EMAIL = 'support@tavrelo.app';
// International form, digits only, as the click-to-chat address wants it.
export const SUPPORT_WHATSAPP_NUMBER = '6281142287350';

export const makerPage = (path: string): string => MAKER_WEBSITE + path;

export const DEMO_PAGE = makerPage('/demo/');

// WhatsApp's click-to-chat address for the support number, with a message already written.
export function whatsappChatAddress(message?: string): string {
  const base = `https://wa.me/${SUPPORT_WHATSAPP_NUMBER}`;
  return message === undefined ? base : `${base}?text=${encodeURIComponent(message)}`;
}
