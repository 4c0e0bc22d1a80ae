import { useCallback } from 'react';
import { invoke } from '../../bridge';
import type { Translator } from '../../i18n';
import { playSound } from '../../services/sound';
import { useToast } from '../../services/toast';
import { MIGRATION_REFUSED, otpTextKind, readAsDataUrl } from './importTexts';

// QR images and otpauth URIs imported from the Vault page; `onImported` follows a success.
export function useOtpImports(t: Translator, onImported: () => void) {
  const { showToast } = useToast();

  const importUri = useCallback(
    async (text: string, successKey: string): Promise<boolean> => {
      const kind = otpTextKind(text);
      if (kind === 'migration') {
        showToast(MIGRATION_REFUSED, 'error');
        return false;
      }
      if (kind === 'other') {
        showToast(t(successKey === 'toastAccountQrImported' ? 'toastUnrecognizedQr' : 'toastUnrecognizedUri'), 'error');
        return false;
      }
      await invoke('mfa_import_otpauth', { uri: text });
      playSound('confirmation_001.ogg');
      showToast(t(successKey), 'success');
      onImported();
      return true;
    },
    [onImported, showToast, t],
  );

  const importQrImage = useCallback(
    async (image: Blob) => {
      let dataUrl: string | null;
      try {
        dataUrl = await readAsDataUrl(image);
      } catch {
        showToast('Error reading file', 'error');
        return;
      }
      try {
        const decoded = dataUrl ? await invoke<string>('mfa_decode_qr_image', { base64Data: dataUrl }) : '';
        if (!decoded) {
          showToast(t('toastQrReadError'), 'error');
          return;
        }
        await importUri(decoded, 'toastAccountQrImported');
      } catch (error) {
        showToast(error, 'error');
      }
    },
    [importUri, showToast, t],
  );

  // Resolves true when the account was imported.
  const importTypedUri = useCallback(
    async (text: string) => {
      try {
        return await importUri(text.trim(), 'toastAccountImported');
      } catch (error) {
        showToast(error, 'error');
        return false;
      }
    },
    [importUri, showToast],
  );

  return { importQrImage, importTypedUri };
}
