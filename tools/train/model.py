"""The network: a 64 × 192 window (0 ink … 1 paper) to 128 numbers. Small
convolutions only (Conv, BatchNorm folded at export, ReLU, MaxPool, global
average, one linear layer), all of which OpenCV's DNN module runs."""
import torch
from torch import nn

H, WIN, BOYUT = 64, 192, 128


def _blok(giris, cikis, k=3, adim=1):
    return [nn.Conv2d(giris, cikis, k, adim, k // 2, bias=False), nn.BatchNorm2d(cikis), nn.ReLU(inplace=True)]


class FontAg(nn.Module):
    def __init__(self):
        super().__init__()
        self.govde = nn.Sequential(
            *_blok(1, 24, 5, 2),            # 32 × 96
            *_blok(24, 48, 3, 2),           # 16 × 48
            nn.MaxPool2d(2),                # 8 × 24: a third less work per step
            *_blok(48, 96),
            *_blok(96, 128),
            nn.MaxPool2d(2),                # 4 × 12
            *_blok(128, 192),
            nn.AdaptiveAvgPool2d(1),
            nn.Flatten(),
        )
        self.cikis = nn.Linear(192, BOYUT)

    def forward(self, x):
        # Ink as the large value, so that padding and paper are zero.
        return self.cikis(self.govde(1.0 - x))


class Siniflayici(nn.Module):
    """Cosine classifier over the training families (normalised weights and
    embeddings, fixed scale, additive margin): embeddings of one family
    gather, different families spread."""

    def __init__(self, sinif, olcek=24.0, marj=0.2):
        super().__init__()
        self.w = nn.Parameter(torch.randn(sinif, BOYUT) * 0.01)
        self.olcek, self.marj = olcek, marj

    def forward(self, e, y):
        kos = nn.functional.normalize(e) @ nn.functional.normalize(self.w).t()
        kos = kos - self.marj * nn.functional.one_hot(y, kos.shape[1])
        return nn.functional.cross_entropy(self.olcek * kos, y)
